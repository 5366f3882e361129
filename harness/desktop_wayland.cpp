// SPDX-License-Identifier: MIT
// The native Wayland desktops: compositors with no Xwayland at all, so
// their programs can only be Wayland clients.
#include <algorithm>
#include <cmath>
#include <sstream>

#include "desktop.h"
#include "desktop_parts.h"
#include "output_refresh.h"

using namespace desktop_parts;

namespace {

// The socket the tests' programs connect to, in the desktop's runtime
// folder.
constexpr char kSocket[] = "lighting-test";

// A scale as a person writes it: 1.5, not 1.500000.
std::string shortText(double scale) {
  std::ostringstream text;
  text << scale;
  return text.str();
}

// kwin 6's settings for its one output window (X11-0) at `scale`.
std::string kwinOutputAt(double scale) {
  return R"([{"name": "outputs", "data": [{"connectorName": "X11-0", "scale": )" +
         shortText(scale) + R"(}]},
 {"name": "setups", "data": [{"lidClosed": false, "outputs": [
   {"enabled": true, "outputIndex": 0, "position": {"x": 0, "y": 0},
    "priority": 0}]}]}]
)";
}

}  // namespace

// The compositor maps its output window a moment after it makes its
// socket.
bool Desktop::waitForOutputWindow(const std::string &xvfbDisplay) {
  const X11Session outer(xvfbDisplay);
  const auto shown = [&] {
    for (Window window : outer.topLevels())
      if (outer.isViewable(window)) return true;
    return false;
  };
  return outer.display() != nullptr &&
         waitFor("output window on " + xvfbDisplay, shown) &&
         useOutputWindow(xvfbDisplay);
}

// weston's X11 backend shows its output in a window of the Xvfb, and takes
// its input from there (XTest); the kiosk shell gives the one client the
// whole output. `shellOptions` is weston.ini's [shell] section, none when
// empty.
void Desktop::startWestonNative(const std::string &xvfbDisplay,
                                const std::string &shell,
                                const std::string &shellOptions) {
  const ScreenSize size = screenSizeOf(xvfbDisplay);
  // Its output a little smaller than the screen: room to leave it.
  const int width = size.width - 8, height = size.height - 8;
  const fs::path config = home_.path() / "weston.ini";
  if (!shellOptions.empty() && !write(config, "[shell]\n" + shellOptions))
    return;
  log_ = home_.path() / "weston.log";
  process_ = std::make_unique<Process>(
      std::vector<std::string>{
          "weston", "--backend=x11-backend.so", "--use-pixman",
          "--shell=" + shell, std::string("--socket=") + kSocket,
          "--idle-time=0",
          shellOptions.empty() ? "--no-config" : "--config=" + config.string(),
          "--width=" + std::to_string(width),
          "--height=" + std::to_string(height), "--log=" + log_},
      xvfbDisplay, home_.path() / "weston.stderr", environment());
  if (!waitForSocket(kSocket) || !waitForOutputWindow(xvfbDisplay)) return;
  screen_ = hostedScreen(xvfbDisplay, host_.x, host_.y, width, height, true);
}

// sway headless, as nobody: its seat has neither pointer nor keyboard, so
// the harness's own client gives it virtual ones; grim reads its pixels.
// It focuses a window that asks by xdg-activation with a valid token (by
// default it only marks it urgent), as the desktops that honour tokens do.
// At a scale, its output has the Xvfb's size in device pixels; grim reads
// those, and the virtual pointer's points are fractions of the output. Its
// refresh is named: sway 1.10 gives a headless output's size alone a
// refresh of 0 in wl_output, though it draws at 60 Hz.
void Desktop::startSwayNative(const std::string &xvfbDisplay, int scale) {
  const ScreenSize size = screenSizeOf(xvfbDisplay);
  const fs::path home = home_.path();
  const fs::path config = home / "config", named = home / "socket";
  const bool written =
      write(config,
            "xwayland disable\n"
            "focus_on_window_activation focus\n"
            "output HEADLESS-1 resolution " +
                std::to_string(size.width) + "x" + std::to_string(size.height) +
                "@60Hz position 0 0 scale " + std::to_string(scale) + "\n" +
                swayNamingItsSocket(named));
  if (!written || !startSwayAsNobody(config, {"WLR_BACKENDS=headless"}, "") ||
      !waitForSocketNamedIn(named))
    return;
  screen_ = swayScreen(waylandDisplay_, home, size.width, size.height);
  if (!screen_)
    error_ = "sway offers no virtual pointer and keyboard on " +
             waylandDisplay_ + "; the end of its log:\n" + logTail();
}

// mutter nested on the Xvfb, with no Xwayland (--no-x11): XTest in, the
// Xvfb's pixels out, as for weston.
void Desktop::startMutterNative(const std::string &xvfbDisplay) {
  const ScreenSize size = screenSizeOf(xvfbDisplay);
  std::vector<std::string> variables = environmentWithBus();
  if (variables.empty()) return;
  // Its output window as large as the Xvfb's screen (its own is 800x600).
  variables.push_back(
      "MUTTER_DEBUG_DUMMY_MODE_SPECS=" + std::to_string(size.width) + "x" +
      std::to_string(size.height));
  // It zooms and fades in each new window (its default plugin's map
  // effect, which GNOME's enable-animations does not stop): the tests wait
  // for the window as it stays. Not MUTTER_DEBUG_DISABLE_ANIMATIONS, the
  // plugin's own switch: with it mutter 43 gives a press on the content to
  // the frame's shadow (libdecor's subsurface above it, whose input region
  // leaves the content out).
  log_ = home_.path() / "mutter.log";
  process_ = std::make_unique<Process>(
      std::vector<std::string>{"mutter", "--wayland", "--nested", "--no-x11",
                               "--wayland-display", kSocket, "--sm-disable"},
      xvfbDisplay, log_, variables);
  if (!waitForSocket(kSocket) || !waitForOutputWindow(xvfbDisplay)) return;
  const X11Session outer(xvfbDisplay);
  int width = size.width, height = size.height;
  for (Window window : outer.topLevels())
    if (outer.isViewable(window)) {
      const X11Session::Rect output = outer.geometry(window);
      width = output.width;
      height = output.height;
      break;
    }
  screen_ = hostedScreen(xvfbDisplay, host_.x, host_.y, width, height);
}

// kwin nested on the Xvfb with no Xwayland: its fake input (offered to
// every client, KWIN_WAYLAND_NO_PERMISSION_CHECKS) for the hand, its
// output window's pixels for the eyes. Not its virtual output: kwin 6
// composites that with QPainter where there is no render node, and then
// loads no screenshot effect, so its ScreenShot2 interface is missing.
// At a scale, its output window has the Xvfb's size in device pixels,
// and the output a logical size 1/scale of that.
// kwin 6 keeps its outputs' settings in kwinoutputconfig.json and gives an
// output it does not find there the scale it guesses (1 for its window),
// not --scale's; the file, read by kwin 6 only, names the scale too.
void Desktop::startKwinNative(const std::string &xvfbDisplay, double scale) {
  const ScreenSize size = screenSizeOf(xvfbDisplay);
  const auto logical = [&](int pixels) {
    return std::to_string(static_cast<int>(pixels / scale));
  };
  if (!write(home_.path() / "kwinoutputconfig.json", kwinOutputAt(scale))) {
    error_ = "cannot write kwin's output settings in " + home_.path().string();
    return;
  }
  std::vector<std::string> variables = environmentWithBus();
  if (variables.empty()) return;
  variables.insert(variables.end(), {"KWIN_WAYLAND_NO_PERMISSION_CHECKS=1",
                                     "KWIN_FORCE_OWN_QPA=1"});
  std::vector<std::string> command = {"kwin_wayland",
                                      "--x11-display",
                                      xvfbDisplay,
                                      "--socket",
                                      kSocket,
                                      "--width",
                                      logical(size.width),
                                      "--height",
                                      logical(size.height),
                                      "--scale",
                                      std::to_string(scale),
                                      "--no-lockscreen",
                                      "--no-global-shortcuts",
                                      "--no-kactivities"};
  const std::string log = home_.path() / "kwin_wayland.log";
  process_ = startKwin(command, variables, xvfbDisplay, log, error_);
  if (!process_) return;
  log_ = log;
  if (!waitForSocket(kSocket) || !waitForOutputWindow(xvfbDisplay)) return;
  // Its fake input answers once its seat is set up.
  if (!waitFor("fake input and its output window's pixels", [&] {
        if (!screen_)
          screen_ = kwinScreen(waylandDisplay_,
                               hostedScreen(xvfbDisplay, host_.x, host_.y,
                                            size.width, size.height),
                               scale);
        return screen_ && !screen_->grab().pixels.empty();
      })) {
    screen_.reset();
    return;
  }
  // Where kwin took another scale than --scale's, every point the hand
  // gives and every pixel the eyes see would be off.
  const int whole = outputScale(waylandDisplay_);
  if (whole != static_cast<int>(std::ceil(scale))) {
    error_ = "kwin's output is at scale " + std::to_string(whole) +
             " (rounded up), not " + shortText(scale) +
             "; the end of its log:\n" + logTail();
    screen_.reset();
  }
}
