// SPDX-License-Identifier: MIT
// A virtual X server of our own on a free display number (never the
// caller's display; from 64 up), stopped when the object goes.
#pragma once

#include <sys/types.h>

#include <string>

class Xvfb {
 public:
  explicit Xvfb(int width = 640, int height = 480);
  ~Xvfb();
  Xvfb(const Xvfb &) = delete;
  Xvfb &operator=(const Xvfb &) = delete;

  // ":N", or empty when the server did not start.
  const std::string &display() const { return display_; }

  // Kills the server at once, as a crash or a lost connection would.
  void stop();

 private:
  void start(int number, int width, int height);
  void end(int signal);

  pid_t pid_ = -1;
  std::string display_;
};
