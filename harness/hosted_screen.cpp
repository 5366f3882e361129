// SPDX-License-Identifier: MIT
// A compositor's output in a window of an X server (wayland_screen.h).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <string>
#include <vector>

#include "wayland_screen.h"

namespace {

// Reads and drives one rectangle of an X server's screen: grab copies its pixels from the root
// window, and the input methods send XTest events at points offset by left_ and top_. Presses and
// releases go through movePointer, whose path depends on down_. Without a connection grab gives an
// empty image and input does nothing.
class HostedScreen : public WaylandScreen {
 public:
  HostedScreen(const std::string &xDisplay, int x, int y, int width, int height,
               bool reenters)
      : x_(XOpenDisplay(xDisplay.c_str())),
        left_(x),
        top_(y),
        width_(width),
        height_(height),
        reenters_(reenters) {}
  ~HostedScreen() override {
    if (x_ != nullptr) XCloseDisplay(x_);
  }

  int width() const override { return width_; }
  int height() const override { return height_; }

  Image grab() const override {
    Image image{width_, height_, std::vector<Rgb>(size_t(width_) * height_)};
    if (x_ == nullptr) return {};
    // The rectangle must lie wholly on the screen: XGetImage otherwise raises BadMatch, which
    // Xlib's default error handler answers by ending the process.
    XImage *shot =
        XGetImage(x_, DefaultRootWindow(x_), left_, top_, unsigned(width_),
                  unsigned(height_), AllPlanes, ZPixmap);
    if (shot == nullptr) return {};
    for (int row = 0; row < height_; ++row)
      for (int column = 0; column < width_; ++column) {
        // Expects red, green and blue in the low 24 bits, in that order: 0xFF8000 becomes (255,
        // 128, 0).
        const unsigned long pixel = XGetPixel(shot, column, row);
        image.pixels[size_t(row) * width_ + column] = {
            int((pixel >> 16) & 0xFF), int((pixel >> 8) & 0xFF),
            int(pixel & 0xFF)};
      }
    XDestroyImage(shot);
    return image;
  }

  void movePointer(int x, int y) override {
    if (x_ == nullptr) return;
    // Out past the output's corner, then in at the point: the compositor
    // puts its pointer where the X pointer enters.
    if (reenters_ && !down_)
      XTestFakeMotionEvent(x_, -1, left_ + width_, top_ + height_, CurrentTime);
    XTestFakeMotionEvent(x_, -1, left_ + x, top_ + y, CurrentTime);
    XSync(x_, False);
  }
  void pressButton(int x, int y) override { button(x, y, true); }
  void releaseButton(int x, int y) override { button(x, y, false); }

  void pressKey(const std::string &keysym) override { pressKeys({keysym}); }

  bool pressKeys(const std::vector<std::string> &keysyms) override {
    if (x_ == nullptr) return false;
    std::vector<KeyCode> keys;
    // All names are looked up before the first key goes down, so an unknown one returns false with
    // nothing left held.
    for (const std::string &keysym : keysyms) {
      const KeyCode key = XKeysymToKeycode(x_, XStringToKeysym(keysym.c_str()));
      if (key == 0) return false;
      keys.push_back(key);
    }
    for (const KeyCode key : keys)
      XTestFakeKeyEvent(x_, key, True, CurrentTime);
    // Released in reverse: for Shift and Tab, Tab comes up while Shift is still held.
    for (auto key = keys.rbegin(); key != keys.rend(); ++key)
      XTestFakeKeyEvent(x_, *key, False, CurrentTime);
    XSync(x_, False);
    return true;
  }

 private:
  void button(int x, int y, bool down) {
    // Moves before down_ changes: a press may still enter from outside, while a release moves with
    // the button held and so never leaves the output during a drag.
    movePointer(x, y);
    down_ = down;
    if (x_ == nullptr) return;
    XTestFakeButtonEvent(x_, Button1, down, CurrentTime);
    XSync(x_, False);
  }

  Display *x_;
  int left_, top_, width_, height_;
  bool reenters_;
  bool down_ = false;  // the button, held: the pointer stays in
};

}  // namespace

// Never null: a failed connection shows only in what the methods return.
std::unique_ptr<WaylandScreen> hostedScreen(const std::string &xDisplay, int x,
                                            int y, int width, int height,
                                            bool reenters) {
  return std::make_unique<HostedScreen>(xDisplay, x, y, width, height,
                                        reenters);
}
