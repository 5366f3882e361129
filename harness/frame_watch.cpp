// SPDX-License-Identifier: MIT
#include "frame_watch.h"

#include <poll.h>

#include "patience.h"

// Turns Damage reports, received on an X connection of its own, into frames: waitForFrame takes
// events off the queue until one ends a redraw, and countFrames repeats that until its span is up.
// Without a display or the extension damage_ stays 0, so ok() must hold before the waiting methods
// are used.
FrameWatch::FrameWatch(const std::string &display, Window window)
    : display_(XOpenDisplay(display.c_str())), watchesWindow_(window != None) {
  int errorBase = 0;
  if (display_ == nullptr ||
      !XDamageQueryExtension(display_, &eventBase_, &errorBase))
    return;
  // Raw rectangles are reported for every drawing, even over an area already damaged; the other
  // levels would need the damage subtracted in between.
  damage_ = XDamageCreate(display_,
                          window != None ? window : DefaultRootWindow(display_),
                          XDamageReportRawRectangles);
  XSync(display_, False);
  drain();
}

FrameWatch::~FrameWatch() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

void FrameWatch::drain() {
  XSync(display_, False);
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
  }
}

// The last rectangle of a redraw. A window's frame may come in strips, top
// to bottom, each a report of its own (Mesa splits an image larger than
// the server's largest request): its frame ends with the strip that
// reaches its bottom.
bool FrameWatch::endsRedraw(const XDamageNotifyEvent &event) const {
  if (event.more) return false;
  // For a window 600 high, a strip at y 0 of height 400 reaches only 400 and ends nothing; the
  // next, at 400 with height 200, reaches 600 and ends the frame.
  return !watchesWindow_ ||
         event.area.y + event.area.height >= event.geometry.height;
}

bool FrameWatch::waitForFrame(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + patient(timeout);
  for (;;) {
    // Xlib's queue comes before poll: events already read from the socket would not wake it.
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == eventBase_ + XDamageNotify &&
          endsRedraw(reinterpret_cast<const XDamageNotifyEvent &>(event)))
        return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd connection{ConnectionNumber(display_), POLLIN, 0};
    poll(&connection, 1, int(left.count()));
  }
}

FrameWatch::Count FrameWatch::countFrames(std::chrono::milliseconds span,
                                          std::chrono::milliseconds timeout) {
  drain();
  if (!waitForFrame(timeout)) return {};
  const auto start = std::chrono::steady_clock::now();
  const auto end = start + span;
  Count count;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !waitForFrame(left)) break;
    ++count.frames;
  }
  // Measured, not copied from the span, as the last wait goes through patient() and may end later.
  // The frame that starts the clock is not counted.
  count.seconds = std::chrono::steady_clock::now() - start;
  return count;
}
