// SPDX-License-Identifier: MIT
// The real program on our own Xvfb, bare or under the desktop that
// LIGHTING_DESKTOP names (see desktop.h), looked at and used as a person
// would.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "desktop.h"
#include "image.h"
#include "process.h"
#include "program_checks.h"
#include "program_driver.h"
#include "scratch_directory.h"
#include "wait.h"
#include "x11_session.h"
#include "xvfb.h"

// A fixture whose desktop did not start fails in SetUp with the desktop's
// words and log; a fixture built on this one checks HasFatalFailure()
// after ProgramTest::SetUp() and goes no further.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(server_.display(), "") << "Xvfb did not start";
    ASSERT_FALSE(runtime_.path().empty()) << "no runtime folder";
    const std::optional<DesktopKind> kind = desktopKindUnderTest();
    ASSERT_TRUE(kind) << "LIGHTING_DESKTOP names no desktop: "
                      << std::getenv("LIGHTING_DESKTOP");
    RecordProperty("desktop", nameOf(*kind));
    desktop_ = std::make_unique<Desktop>(*kind, server_.display());
    ASSERT_TRUE(desktop_->error().empty()) << desktop_->error();
    std::cout << "desktop: " << nameOf(*kind) << ", started in "
              << desktop_->startUp().count() << " ms\n";
    x_ = std::make_unique<X11Session>(desktop_->display(), desktop_->host());
    ASSERT_NE(x_->display(), nullptr);
  }

  // The program, with a runtime folder of the test's own; held at the gate
  // if one is given.
  std::unique_ptr<Process> start(std::vector<std::string> arguments = {},
                                 const StartGate *gate = nullptr) {
    const std::vector<std::string> command = programCommand();
    arguments.insert(arguments.begin(), command.begin(), command.end());
    return std::make_unique<Process>(arguments, desktop_->display(), "",
                                     environment(), gate);
  }

  // The programs' XDG_RUNTIME_DIR: private (0700), the test's own.
  const std::filesystem::path &runtimeDirectory() const {
    return runtime_.path();
  }
  // What the programs' environment has of the test's own, and the
  // desktop's (under Wayland, its socket and the switch to X11: these
  // tests are the X11 path's).
  std::vector<std::string> environment() const {
    std::vector<std::string> variables = {"XDG_RUNTIME_DIR=" +
                                          runtimeDirectory().string()};
    if (desktop_) {
      const std::vector<std::string> more = desktop_->programEnvironment();
      variables.insert(variables.end(), more.begin(), more.end());
    }
    return variables;
  }

  // Starts the program and waits for its window to show the grey cube;
  // None, with the test failed, if it does not (or there is no desktop).
  Window startAndWaitForCube(std::unique_ptr<Process> &program) {
    if (!x_ || x_->display() == nullptr) {
      ADD_FAILURE() << "no desktop to start the program on";
      return None;
    }
    program = start();
    return waitForCube(*x_);
  }

  Xvfb server_;
  ScratchDirectory runtime_;
  std::unique_ptr<Desktop> desktop_;  // gone before its server
  std::unique_ptr<X11Session> x_;     // and its connection before it
};
