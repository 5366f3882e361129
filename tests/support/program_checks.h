// SPDX-License-Identifier: MIT
// What the running program's tests check on each system it runs on (the
// Linux desktop, Windows under Wine), written once for both fixtures.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "image.h"
#include "process.h"
#include "program_driver.h"
#include "wait.h"
#include "x11_session.h"

// Keeps what a failing test saw, beside its output, as
// <suite>.<test>-<what>.png.
inline void saveForLooking(const Image &image, const std::string &what) {
  const auto *test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string path = std::string(test->test_suite_name()) + "." + test->name() +
                     "-" + what + ".png";
  std::replace(path.begin(), path.end(), '/', '-');  // parameterised names
  if (writePng(image, path))
    std::cerr << "saved what the test saw in " << path << "\n";
}

// The program's window once it shows the grey cube; None, with the test
// failed, if it does not.
inline Window waitForCube(const X11Session &x) {
  const Window window = x.waitForWindow(kTitle);
  if (window == None) {
    ADD_FAILURE() << "no window titled \"" << kTitle << "\" appeared";
    return None;
  }
  if (!waitForGrey(x, window)) {
    ADD_FAILURE() << "the window did not show the grey cube";
    saveForLooking(x.grab(window), "window");
    return None;
  }
  return window;
}

// Starts that come close together: some let go at once from one gate,
// then one after each gap.
struct StartRound {
  const char *name;
  int atOnce;
  std::vector<int> gapsMs;
  int rounds = 1;
  friend void PrintTo(const StartRound &r, std::ostream *out) {
    *out << r.name;
  }
};

using Start = std::function<std::unique_ptr<Process>(StartGate *)>;

inline std::vector<std::unique_ptr<Process>> startRound(const StartRound &r,
                                                        const Start &start) {
  std::vector<std::unique_ptr<Process>> starts;
  {
    StartGate gate;
    for (int i = 0; i < r.atOnce; ++i) starts.push_back(start(&gate));
    gate.open();
  }
  for (int gap : r.gapsMs) {
    std::this_thread::sleep_for(std::chrono::milliseconds(gap));
    starts.push_back(start(nullptr));
  }
  return starts;
}

// The one window a round opened, once every start but one has ended, each
// with 0; None, with the test failed, otherwise.
inline Window expectOneWindow(const X11Session &x,
                              std::vector<std::unique_ptr<Process>> &starts,
                              std::chrono::milliseconds patience) {
  auto ended = [&] {
    int count = 0;
    for (auto &start : starts)
      count += start->wait(std::chrono::milliseconds(0)).has_value();
    return count;
  };
  const int others = int(starts.size()) - 1;
  if (!waitUntil([&] { return ended() == others; }, patience)) {
    ADD_FAILURE() << ended() << " of the " << others
                  << " later starts ended; the rest opened windows of their "
                     "own";
    return None;
  }
  // The window may be found before the toolkit has titled and shown it.
  if (x.waitForWindow(kTitle) == None) {
    ADD_FAILURE() << "no window titled \"" << kTitle << "\"";
    return None;
  }
  const std::vector<Window> windows = x.windowsTitled(kTitle);
  if (windows.size() != 1u) {
    ADD_FAILURE() << windows.size() << " windows titled \"" << kTitle << "\"";
    return None;
  }
  for (auto &start : starts) {
    if (auto status = start->wait(std::chrono::milliseconds(0))) {
      EXPECT_EQ(*status, 0);
    }
  }
  return windows[0];
}
