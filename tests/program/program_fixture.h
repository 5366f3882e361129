// SPDX-License-Identifier: MIT
// The real program on our own Xvfb, looked at and used as a person would.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "support/image.h"
#include "support/process.h"
#include "support/program_driver.h"
#include "support/wait.h"
#include "support/x11_session.h"
#include "support/xvfb.h"

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(server_.display(), "") << "Xvfb did not start";
    x_ = std::make_unique<X11Session>(server_.display());
    ASSERT_NE(x_->display(), nullptr);
  }

  std::unique_ptr<Process> start(std::vector<std::string> arguments = {}) {
    arguments.insert(arguments.begin(), programPath());
    return std::make_unique<Process>(arguments, server_.display());
  }

  // Starts the program and waits for its window to show the cube; None,
  // with the test failed, if it does not.
  Window startAndWaitForCube(std::unique_ptr<Process> &program) {
    program = start();
    const Window window = x_->waitForWindow(kTitle);
    if (window == None) {
      ADD_FAILURE() << "no window titled \"" << kTitle << "\" appeared";
      return None;
    }
    if (!waitForGrey(*x_, window)) {
      ADD_FAILURE() << "the window did not show the grey cube";
      saveForLooking(x_->grab(window), "window");
      return None;
    }
    return window;
  }

  // Keeps what a failing test saw, beside its output, as
  // <suite>.<test>-<what>.png.
  static void saveForLooking(const Image &image, const std::string &what) {
    const auto *test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string path = std::string(test->test_suite_name()) + "." +
                       test->name() + "-" + what + ".png";
    std::replace(path.begin(), path.end(), '/', '-');  // parameterised names
    if (writePng(image, path))
      std::cerr << "saved what the test saw in " << path << "\n";
  }

  Xvfb server_;
  std::unique_ptr<X11Session> x_;
};
