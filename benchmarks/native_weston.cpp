// SPDX-License-Identifier: MIT
#include "native_weston.h"

#include <X11/Xutil.h>

#include "wait.h"

namespace {

// What the harness's weston leaves of the Xvfb's screen around its output.
constexpr int kMargin = 8;

}  // namespace

NativeWeston::NativeWeston(int width, int height, DesktopKind kind)
    : xvfb_(width + kMargin, height + kMargin),
      desktop_(kind, xvfb_.display()),
      frames_(xvfb_.display()),
      x_(XOpenDisplay(xvfb_.display().c_str())),
      width_(width),
      height_(height),
      empty_(~0ul) {
  if (!error().empty()) return;
  // The desktop shell's background (grey, not black) comes from its
  // helper client a moment after the output shows.
  waitUntil([&] {
    return kind != DesktopKind::westonDesktopNative || middlePixel() != 0;
  });
  empty_ = middlePixel();
}

NativeWeston::~NativeWeston() {
  if (x_ != nullptr) XCloseDisplay(x_);
}

std::string NativeWeston::error() const {
  if (xvfb_.display().empty()) return "no Xvfb";
  if (!desktop_.error().empty()) return desktop_.error();
  if (desktop_.screen() == nullptr || desktop_.screen()->width() != width_ ||
      desktop_.screen()->height() != height_)
    return "weston's output is not " + std::to_string(width_) + "x" +
           std::to_string(height_);
  if (!frames_.ok() || x_ == nullptr) return "no Damage on the Xvfb";
  return "";
}

std::vector<std::string> NativeWeston::environment(
    const std::vector<std::string> &more) const {
  std::vector<std::string> variables = desktop_.programEnvironment();
  variables.insert(variables.end(), more.begin(), more.end());
  return variables;
}

// One pixel, read straight from the X server: cheap enough to ask at
// every frame without holding back the measure.
unsigned long NativeWeston::middlePixel() const {
  XImage *image =
      XGetImage(x_, DefaultRootWindow(x_), desktop_.host().x + width_ / 2,
                desktop_.host().y + height_ / 2, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return ~0ul;
  const unsigned long pixel = XGetPixel(image, 0, 0) & 0xffffff;
  XDestroyImage(image);
  return pixel;
}

bool NativeWeston::showsClient() const {
  const unsigned long pixel = middlePixel();
  return pixel != ~0ul && pixel != empty_;
}
