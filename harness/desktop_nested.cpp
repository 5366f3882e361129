// SPDX-License-Identifier: MIT
// Compositors nested in kwin's output on their Wayland backends, for the
// touch that kwin's fake input alone has among the harness's hands: each
// makes a touch screen of its own seat of kwin's wl_touch, so a tap
// reaches the program through the nested compositor as a phone's touch
// screen's would. The nested compositor's window covers kwin's output,
// so kwin's hand and eyes are its, point for point.
#include <filesystem>

#include "desktop.h"
#include "desktop_parts.h"
#include "kwin_windows.h"

using namespace desktop_parts;

std::string Desktop::startKwinToNestIn(const std::string &xvfbDisplay) {
  startKwinNative(xvfbDisplay, 1);
  if (!error_.empty() || !screen_) return "";
  outer_ = std::move(process_);
  return waylandDisplay_;
}

bool Desktop::useNestedWindow(const std::string &kwinSocket,
                              const std::string &appId) {
  KwinWindows windows(kwinSocket);
  const int width = screen_->width(), height = screen_->height();
  if (!waitFor("window over kwin's output", [&] {
        const auto at = windows.geometry(appId);
        return at && at->x == 0 && at->y == 0 && at->width == width &&
               at->height == height;
      })) {
    error_ += windows.described() + "\n";
    return false;
  }
  screen_ = nestedScreen(waylandDisplay_, std::move(screen_));
  if (!screen_) error_ = "no seat on " + waylandDisplay_;
  return screen_ != nullptr;
}

// weston's kiosk shell, fullscreen in kwin: its output kwin's size, and
// the program's window all of it, unframed, as on a phone.
void Desktop::startWestonInKwin(const std::string &xvfbDisplay) {
  const std::string kwin = startKwinToNestIn(xvfbDisplay);
  if (kwin.empty()) return;
  std::vector<std::string> variables = environment();
  variables.push_back("WAYLAND_DISPLAY=" + kwin);
  log_ = home_.path() / "weston.log";
  process_ = std::make_unique<Process>(
      std::vector<std::string>{
          "weston", "--backend=wayland-backend.so", "--fullscreen",
          "--use-pixman", "--shell=kiosk-shell.so", "--socket=lighting-nested",
          "--idle-time=0", "--no-config", "--log=" + log_},
      "", home_.path() / "weston.stderr", variables);
  if (waitForSocket("lighting-nested")) useNestedWindow(kwin, "weston");
}

// sway as nobody, its one output (a window) of kwin's size, which kwin
// places over its own; kwin's socket open to it. It focuses a window that
// asks with a valid token, as sway headless does (desktop_wayland.cpp).
void Desktop::startSwayInKwin(const std::string &xvfbDisplay) {
  const std::string kwin = startKwinToNestIn(xvfbDisplay);
  if (kwin.empty()) return;
  std::error_code opened;
  fs::permissions(kwin, fs::perms::all, opened);
  const fs::path config = home_.path() / "config",
                 named = home_.path() / "socket";
  const bool written =
      write(config,
            "xwayland disable\n"
            "focus_on_window_activation focus\n"
            "output WL-1 resolution " +
                std::to_string(screen_->width()) + "x" +
                std::to_string(screen_->height()) + " position 0 0\n" +
                swayNamingItsSocket(named));
  if (opened || !written) {
    error_ = "cannot prepare sway's folder " + home_.path().string();
    return;
  }
  if (startSwayAsNobody(
          config, {"WLR_BACKENDS=wayland", "WAYLAND_DISPLAY=" + kwin}, "") &&
      waitForSocketNamedIn(named))
    useNestedWindow(kwin, "wlroots");
}
