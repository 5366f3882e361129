// SPDX-License-Identifier: MIT
// The desktop a test's programs run on, started on the test's own Xvfb and
// stopped with the test: none (the bare server), a window manager on it
// (openbox, kwin, xfwm4, mutter; twm, which frames windows and stacks them
// as they ask and no other way, for the platform layer's tests:
// desktop_x11.cpp), or a Wayland
// compositor in a window of it (weston, sway, kwin, mutter, each on its
// X11 backend) with Xwayland for the X clients (desktop_xwayland.cpp). The
// native Wayland desktops (desktop_wayland.cpp: weston's kiosk and desktop
// shells, sway, mutter, kwin; and weston and sway nested in kwin's
// output for the touch they take from it: desktop_nested.cpp) run no
// Xwayland at all, so
// nothing can fall back to X: their programs are Wayland clients, seen
// and used through a WaylandScreen. LIGHTING_DESKTOP names the one under
// test (CTest runs the program's tests on each).
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "process.h"
#include "scratch_directory.h"
#include "wayland_screen.h"
#include "x11_session.h"

enum class DesktopKind {
  bareXvfb,
  openbox,
  weston,
  sway,
  kwinX11,
  kwinWayland,
  xfwm4,
  mutterX11,
  mutterWayland,
  twm,
  westonNative,
  westonDesktopNative,
  swayNative,
  mutterNative,
  kwinNative,
  kwinNativeScaled,    // kwinNative at a scale of 1.5
  swayNativeScaled,    // swayNative at a scale of 2
  westonInKwinNative,  // weston's kiosk shell nested in kwinNative's output
  swayInKwinNative,    // sway nested in kwinNative's output
};

// Its name in test names: "Xvfb", "Openbox", "Weston", … (Desktop::kinds).
std::string nameOf(DesktopKind kind);

// Whether its programs are native Wayland clients, with no X server.
bool isNativeWayland(DesktopKind kind);

// LIGHTING_DESKTOP: unset, or one of those names in lower case; nothing for
// another name.
std::optional<DesktopKind> desktopKindUnderTest();

class Desktop {
 public:
  // Starts it on the X server at `xvfbDisplay` and waits until it runs.
  Desktop(DesktopKind kind, const std::string &xvfbDisplay);
  ~Desktop();
  Desktop(const Desktop &) = delete;
  Desktop &operator=(const Desktop &) = delete;

  DesktopKind kind() const { return kind_; }
  // Empty once it runs; else what failed, with the end of its log.
  const std::string &error() const { return error_; }
  // How long it took to start.
  std::chrono::milliseconds startUp() const { return startUp_; }

  // The X display its programs run on: the Xvfb's, or Xwayland's; empty
  // on a native Wayland desktop.
  const std::string &display() const { return display_; }
  // The screen they are seen and used on (see HostScreen).
  const HostScreen &host() const { return host_; }

  // On a Wayland desktop (native or with Xwayland): the compositor's
  // socket (absolute); empty on X11.
  const std::string &waylandDisplay() const { return waylandDisplay_; }
  // On a native Wayland desktop: its output as a person sees and uses it;
  // null elsewhere.
  WaylandScreen *screen() const { return screen_.get(); }
  // The environment its programs get over the test's ("NAME=VALUE"): on
  // a native Wayland desktop its socket and runtime folder, as a session
  // has them (the program takes the native backend by itself); on one
  // with Xwayland its socket beside the X display, and the switch to X11,
  // as a user who forced X11 there has them (its tests are the X11 path's
  // under Xwayland). (Process clears
  // WAYLAND_DISPLAY, WAYLAND_SOCKET and LIGHTING_BACKEND for every other
  // program: a developer's own session never leaks in.)
  std::vector<std::string> programEnvironment() const;

 private:
  // One row of the desktops: the kind, its name, how it starts.
  struct Kind {
    DesktopKind kind;
    const char *name;
    void (*start)(Desktop &desktop, const std::string &xvfbDisplay);
  };
  static const std::vector<Kind> &kinds();
  friend std::string nameOf(DesktopKind kind);
  friend std::optional<DesktopKind> desktopKindUnderTest();

  // desktop_x11.cpp
  void startOpenbox(const std::string &xvfbDisplay);
  void startTwm(const std::string &xvfbDisplay);
  // A window manager on the Xvfb itself (kwin, xfwm4, mutter).
  void startWindowManager(const std::vector<std::string> &command,
                          const std::string &xvfbDisplay);
  // desktop_xwayland.cpp
  void startWeston(const std::string &xvfbDisplay);
  void startSway(const std::string &xvfbDisplay);
  void startKwinWayland(const std::string &xvfbDisplay);
  void startMutterWayland(const std::string &xvfbDisplay);
  // Its programs' displays, once it runs: Xwayland's, and the
  // compositor's socket (its name in the desktop's runtime folder).
  void useDisplays(const std::string &xwayland, const std::string &socket);
  // desktop_wayland.cpp
  void startWestonNative(const std::string &xvfbDisplay,
                         const std::string &shell,
                         const std::string &shellOptions = "");
  void startSwayNative(const std::string &xvfbDisplay, int scale);
  void startMutterNative(const std::string &xvfbDisplay);
  // `scale`: device pixels per logical one on its output.
  void startKwinNative(const std::string &xvfbDisplay, double scale);
  // desktop_nested.cpp
  void startWestonInKwin(const std::string &xvfbDisplay);
  void startSwayInKwin(const std::string &xvfbDisplay);
  // kwin as startKwinNative starts it, to nest a compositor in: its
  // socket, empty if it did not start.
  std::string startKwinToNestIn(const std::string &xvfbDisplay);
  // Waits for the nested compositor's window (application ID `appId`) to
  // fill kwin's output, then takes kwin's hand and eyes for its own.
  bool useNestedWindow(const std::string &kwinSocket, const std::string &appId);
  // Waits for the compositor's socket in its runtime folder, and for its
  // output window on the Xvfb (then useOutputWindow).
  bool waitForSocket(const std::string &name);
  bool waitForOutputWindow(const std::string &xvfbDisplay);
  // Waits for sway to name its socket in the file (swayNamingItsSocket).
  bool waitForSocketNamedIn(const std::string &named);

  bool passesButtonsOn(const std::string &display);
  // The session D-Bus that kwin, xfwm4 and mutter expect, a private one:
  // its address for their environment, empty if it did not start.
  std::string startSessionBus();
  // The environment every desktop gets: its folders are the test's.
  std::vector<std::string> environment() const;
  // That and the session bus; empty if the bus did not start.
  std::vector<std::string> environmentWithBus();
  // The display the first group of `pattern` finds in the log, once it
  // does; empty (error_ says why) if it does not.
  std::string displayNamedInLog(const std::string &pattern);
  // Waits for `ready` while the desktop runs; on failure error_ says so.
  template <typename Ready>
  bool waitFor(const std::string &what, Ready ready);
  bool useOutputWindow(const std::string &xvfbDisplay);
  std::string logTail() const;
  // sway's folder, configuration file and process, as nobody (sway
  // refuses to run as root).
  bool startSwayAsNobody(const std::string &config,
                         const std::vector<std::string> &variables,
                         const std::string &xvfbDisplay);

  DesktopKind kind_;
  ScratchDirectory home_;  // its runtime folder, configuration and log
  std::string log_;
  std::string errorLog_;  // its standard error, where it is not in its log
  std::unique_ptr<Process> bus_;  // gone after the desktop
  std::unique_ptr<Process> process_;
  std::unique_ptr<Process> outer_;  // the compositor process_ is nested in
  std::string display_;
  HostScreen host_;
  std::string waylandDisplay_;
  std::unique_ptr<WaylandScreen> screen_;
  std::string error_;
  std::chrono::milliseconds startUp_{0};
};
