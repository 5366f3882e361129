// SPDX-License-Identifier: MIT
// The Wayland compositors on the Xvfb (their X11 backend), with Xwayland
// for the X clients.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <regex>
#include <sstream>

#include "desktop.h"
#include "desktop_parts.h"

using namespace desktop_parts;

void Desktop::startKwinWayland(const std::string &xvfbDisplay) {
  const ScreenSize size = screenSizeOf(xvfbDisplay);
  const fs::path home = home_.path();
  const fs::path script = home / "name-display", named = home / "display";
  // kwin starts the programs it is given once Xwayland runs, with its
  // DISPLAY: one that writes it down.
  if (!write(script, "#!/bin/sh\necho \"$DISPLAY\" > \"" + named.string() +
                         ".part\" && mv \"" + named.string() + ".part\" \"" +
                         named.string() + "\"\n") ||
      chmod(script.c_str(), 0700) != 0) {
    error_ = "could not write " + script.string();
    return;
  }
  std::vector<std::string> variables = environmentWithBus();
  if (variables.empty()) return;
  std::vector<std::string> command = {
      "kwin_wayland",     "--x11-display",
      xvfbDisplay,        "--xwayland",
      "--socket",         "lighting-test",
      "--width",          std::to_string(size.width),
      "--height",         std::to_string(size.height),
      "--no-lockscreen",  "--no-global-shortcuts",
      "--no-kactivities", script.string()};
  const std::string log = home / "kwin_wayland.log";
  process_ = startKwin(command, variables, xvfbDisplay, log, error_);
  if (!process_) return;
  log_ = log;
  std::string display;
  if (!waitFor("Xwayland display named", [&] {
        std::istringstream line(contents(named));
        return bool(line >> display);
      }))
    return;
  if (useOutputWindow(xvfbDisplay) && passesButtonsOn(display))
    useDisplays(display, "lighting-test");
}

// kwin_wayland moves its clients' pointer as soon as it shows its output,
// but passes the buttons on only a while later: a click on a window of the
// harness's own, again until the window has it.
bool Desktop::passesButtonsOn(const std::string &display) {
  X11Session session(display, host_);
  Display *host = XOpenDisplay(host_.display.c_str());
  bool passed = false;
  if (session.display() != nullptr && host != nullptr) {
    const Window probe = session.createWindow("probe", "Probe");
    XSelectInput(session.display(), probe, ButtonPressMask);
    const X11Session::Rect area = session.geometry(probe);
    XTestFakeMotionEvent(host, -1, host_.x + area.x + area.width / 2,
                         host_.y + area.y + area.height / 2, CurrentTime);
    auto clicked = std::chrono::steady_clock::time_point();
    passed = waitFor("button press passed on to a client", [&] {
      XEvent event;
      XSync(session.display(), False);
      if (XCheckWindowEvent(session.display(), probe, ButtonPressMask, &event))
        return true;
      if (std::chrono::steady_clock::now() - clicked > 100ms) {
        XTestFakeButtonEvent(host, Button1, True, CurrentTime);
        XTestFakeButtonEvent(host, Button1, False, CurrentTime);
        XSync(host, False);
        clicked = std::chrono::steady_clock::now();
      }
      return false;
    });
    XDestroyWindow(session.display(), probe);
    XSync(session.display(), False);
  } else {
    error_ = "no connection to kwin's Xwayland on " + display;
  }
  if (host != nullptr) XCloseDisplay(host);
  return passed;
}

void Desktop::startMutterWayland(const std::string &xvfbDisplay) {
  const std::vector<std::string> variables = environmentWithBus();
  if (variables.empty()) return;
  log_ = home_.path() / "mutter.log";
  process_ = std::make_unique<Process>(
      std::vector<std::string>{"mutter", "--wayland", "--nested",
                               "--wayland-display", "lighting-test",
                               "--sm-disable"},
      xvfbDisplay, log_, variables);
  // Its log names Xwayland's display as soon as it has one.
  const std::string display =
      displayNamedInLog("Using public X11 display (:[0-9]+)");
  if (display.empty()) return;
  // Its Xwayland lets in only the holders of its cookie, which it keeps in
  // its runtime folder: with the cookie, root's X clients are let in.
  std::string cookie;
  for (const auto &entry : fs::directory_iterator(home_.path()))
    if (entry.path().filename().string().starts_with(".mutter-Xwaylandauth"))
      cookie = entry.path();
  Process probe({"xhost", "+si:localuser:root"}, display, "/dev/null",
                {"XAUTHORITY=" + cookie});
  if (probe.wait(kStartUpDeadline) != 0) {
    error_ = "mutter's Xwayland on " + display +
             " did not answer; the end of its log:\n" + logTail();
    return;
  }
  if (useOutputWindow(xvfbDisplay)) useDisplays(display, "lighting-test");
}

void Desktop::startWeston(const std::string &xvfbDisplay) {
  const ScreenSize size = screenSizeOf(xvfbDisplay);
  const std::string home = home_.path();
  log_ = home_.path() / "weston.log";
  errorLog_ = home_.path() / "weston.stderr";
  process_ = std::make_unique<Process>(
      std::vector<std::string>{
          "weston", "--backend=x11-backend.so", "--use-pixman", "--xwayland",
          "--socket=lighting-test", "--idle-time=0", "--no-config",
          "--width=" + std::to_string(size.width),
          "--height=" + std::to_string(size.height), "--log=" + log_},
      xvfbDisplay, errorLog_,
      std::vector<std::string>{"HOME=" + home, "XDG_CONFIG_HOME=" + home,
                               "XDG_RUNTIME_DIR=" + home});
  // Xwayland starts with its first client; the log names its display.
  const std::string display =
      displayNamedInLog("xserver listening on display (:[0-9]+)");
  if (display.empty()) return;
  Process probe({"xset", "q"}, display, "/dev/null");
  if (probe.wait(kStartUpDeadline) != 0) {
    error_ = "Weston's Xwayland on " + display +
             " did not answer; the end of weston's log:\n" + logTail();
    return;
  }
  if (useOutputWindow(xvfbDisplay)) useDisplays(display, "lighting-test");
}

void Desktop::startSway(const std::string &xvfbDisplay) {
  const ScreenSize size = screenSizeOf(xvfbDisplay);
  const fs::path home = home_.path();
  const fs::path config = home / "config", named = home / "display";
  log_ = home / "sway.log";
  // Xwayland from the start; once root's X clients (the tests, the
  // program) may connect to it, its display, sway's IPC socket and its
  // Wayland socket in a file.
  const bool written =
      write(config,
            "xwayland force\n"
            "output X11-1 resolution " +
                std::to_string(size.width) + "x" + std::to_string(size.height) +
                " position 0 0\n"
                "exec sh -c 'xhost +si:localuser:root >/dev/null && "
                "echo \"$DISPLAY $SWAYSOCK $WAYLAND_DISPLAY\" > \"" +
                named.string() + ".part\" && mv \"" + named.string() +
                ".part\" \"" + named.string() + "\"'\n");
  // Its X11 backend, in the test's Xvfb, gives its seat a pointer and a
  // keyboard; the headless one has none, and no input reaches a client.
  if (!written || !startSwayAsNobody(config, {"WLR_BACKENDS=x11"}, xvfbDisplay))
    return;
  std::string display, socket, wayland;
  if (!waitFor("Xwayland display named", [&] {
        std::istringstream line(contents(named));
        return bool(line >> display >> socket >> wayland);
      }))
    return;
  if (!useOutputWindow(xvfbDisplay)) return;
  host_.swaySocket = socket;
  useDisplays(display, wayland);
}

void Desktop::useDisplays(const std::string &xwayland,
                          const std::string &socket) {
  display_ = xwayland;
  waylandDisplay_ = home_.path() / socket;
}
