// SPDX-License-Identifier: MIT
// Sees frames reach the screen of an X server: every buffer swap of a
// window redraws part of the screen (or of the window watched), which the
// Damage extension reports, a rectangle at a time.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <chrono>
#include <string>

class FrameWatch {
 public:
  // The whole screen, or one window (for rootless Xwayland, whose root
  // window shows nothing). A watched window's frame ends with the report
  // that reaches its bottom edge, however many strips it came in; on the
  // whole screen (the soak, the memory and start-up benchmarks) each report
  // counts as a frame.
  explicit FrameWatch(const std::string &display, Window window = None);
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

  // The frames over a span that begins with the next frame, which must
  // come within the timeout (else none are counted).
  struct Count {
    int frames = 0;
    std::chrono::duration<double> seconds{0};
    double perSecond() const {
      return seconds.count() > 0 ? (frames / seconds.count()) : 0;
    }
  };
  Count countFrames(std::chrono::milliseconds span,
                    std::chrono::milliseconds timeout);

 private:
  bool endsRedraw(const XDamageNotifyEvent &event) const;

  Display *display_;
  bool watchesWindow_;
  int eventBase_ = 0;
  Damage damage_ = 0;
};
