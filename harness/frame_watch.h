// SPDX-License-Identifier: MIT
// Sees frames reach the screen of an X server: every buffer swap of a
// window redraws part of the screen, which the Damage extension reports.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <chrono>
#include <string>

class FrameWatch {
 public:
  explicit FrameWatch(const std::string &display);
  ~FrameWatch();
  FrameWatch(const FrameWatch &) = delete;
  FrameWatch &operator=(const FrameWatch &) = delete;

  bool ok() const { return damage_ != 0; }
  Display *display() const { return display_; }

  // Forgets what has been reported so far.
  void drain();
  // Waits for the next redraw of the screen; false after the timeout (an
  // idle machine's, times the patience).
  bool waitForFrame(std::chrono::milliseconds timeout);

 private:
  Display *display_;
  int eventBase_ = 0;
  Damage damage_ = 0;
};
