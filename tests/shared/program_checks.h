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

#include "frame_watch.h"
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

// Rounds of starts close together: in each, every start but one finds the
// window the other opened, shown yet or not, and ends with 0; closing it
// ends that one with 0. `start` launches one, held at the gate if given;
// `checkWindow` checks the window further, given the round's starts.
using WindowCheck = std::function<void(Window, int starts)>;
inline void expectStartRoundsOpenOneWindow(
    const X11Session &x, const StartRound &r, const Start &start,
    std::chrono::milliseconds patience, const WindowCheck &checkWindow = {}) {
  for (int round = 1; round <= r.rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    auto starts = startRound(r, start);
    const Window window = expectOneWindow(x, starts, patience);
    ASSERT_NE(window, None);
    if (checkWindow) checkWindow(window, int(starts.size()));

    x.requestClose(window);
    for (auto &one : starts) EXPECT_EQ(one->wait(std::chrono::seconds(10)), 0);
  }
}

// The refresh rate of the test's displays: Xvfb reports none, and the
// program then takes 60 Hz; Xwayland reports a little less under the
// tests' weston (docs/performance.md#seen-on-the-platforms).
constexpr double kRefreshHz = 60.0;

// The program's frames, counted on the window as they reach the screen,
// come at most once a refresh and at about the refresh rate, for a small
// part of a core. A loaded machine only slows them: the time its drawing
// thread waited for a CPU is left out of the span the slowest pace is
// asked of.
inline void expectDisplaysPace(const std::string &display, Window window,
                               pid_t program) {
  FrameWatch frames(display, window);
  ASSERT_TRUE(frames.ok()) << "no Damage extension on " << display;
  const auto cpuBefore = cpuTime(program);
  const auto waitBefore = waitForCpu(program);
  const auto before = std::chrono::steady_clock::now();
  const FrameWatch::Count count = frames.countFrames(3s, 5s);
  const std::chrono::duration<double> wall =
      std::chrono::steady_clock::now() - before;
  const double cores = (cpuTime(program) - cpuBefore) / wall;
  const std::chrono::duration<double> waited = waitForCpu(program) - waitBefore;
  std::cout << count.frames << " frames in " << count.seconds.count()
            << " s: " << count.perSecond() << " a second; " << cores
            << " of a core; " << waited.count() << " s waiting for a CPU\n";
  ASSERT_GT(count.frames, 0) << "no frames";
  EXPECT_LE(count.perSecond(), 1.1 * kRefreshHz);
  const double unloaded = std::max(0.0, (count.seconds - waited).count());
  EXPECT_GE(count.frames, 0.8 * kRefreshHz * unloaded)
      << "fewer frames than the refresh, with " << waited.count()
      << " s of waiting for a CPU left out";
  EXPECT_LT(cores, 0.5);
}
