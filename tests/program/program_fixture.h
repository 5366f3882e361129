// The real program on our own Xvfb, looked at and used as a person would.
#pragma once

#include <gtest/gtest.h>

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

  // Starts the program and waits for its window to show the cube.
  Window startAndWaitForCube(std::unique_ptr<Process> &program) {
    program = start();
    const Window window = x_->waitForWindow(kTitle);
    if (window != None) waitForGrey(*x_, window);
    return window;
  }

  Xvfb server_;
  std::unique_ptr<X11Session> x_;
};
