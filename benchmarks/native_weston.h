// SPDX-License-Identifier: MIT
// The native Wayland desktop the benchmarks measure on: weston with no
// Xwayland, its kiosk shell (the harness's westonNative, by default) or
// its desktop shell (westonDesktopNative), on an Xvfb of their own a
// little larger than its output. The kiosk's one client fills the output;
// the desktop shell places windows at random. The Xvfb's Damage reports
// show each frame weston presents.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "desktop.h"
#include "frame_watch.h"
#include "xvfb.h"

class NativeWeston {
 public:
  // Starts it with an output of that size and waits until it runs.
  NativeWeston(int width, int height,
               DesktopKind kind = DesktopKind::westonNative);
  ~NativeWeston();
  NativeWeston(const NativeWeston &) = delete;
  NativeWeston &operator=(const NativeWeston &) = delete;

  // Empty once it runs; else what failed.
  std::string error() const;
  // What its programs run with (and no DISPLAY), and more.
  std::vector<std::string> environment(
      const std::vector<std::string> &more = {}) const;
  // Whether the middle of the output shows anything but what the empty
  // output showed there: a client's frame.
  bool showsClient() const;
  FrameWatch &frames() { return frames_; }

 private:
  Xvfb xvfb_;
  Desktop desktop_;
  FrameWatch frames_;
  Display *x_;
  unsigned long middlePixel() const;  // ~0ul: unread

  int width_, height_;
  unsigned long empty_;
};
