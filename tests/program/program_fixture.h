// The real program on our own Xvfb, looked at and used as a person would.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/image.h"
#include "support/process.h"
#include "support/wait.h"
#include "support/x11_session.h"
#include "support/xvfb.h"

inline const std::string kTitle = "15 - Lighting";

// How the cube's pixels look: the grey material under the bluish light
// has every channel lit and blue > green > red, whatever the face's angle;
// colour material gives pure red, green or blue.
struct Look {
  int black = 0, grey = 0, pure = 0, other = 0;
};

inline Look lookOf(const Image &image) {
  Look look;
  for (const Rgb &c : image.pixels) {
    const int lit = (c.r > 0) + (c.g > 0) + (c.b > 0);
    if (lit == 0)
      ++look.black;
    else if (lit == 1)
      ++look.pure;
    else if (lit == 3 && c.b > c.g && c.g > c.r)
      ++look.grey;
    else
      ++look.other;
  }
  return look;
}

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
    if (window != None)
      waitUntil([&] { return lookOf(x_->grab(window)).grey > 1000; });
    return window;
  }

  Xvfb server_;
  std::unique_ptr<X11Session> x_;
};
