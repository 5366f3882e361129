// SPDX-License-Identifier: MIT
// The desktop a test's programs run on, started on the test's own Xvfb and
// stopped with the test: none (the bare server), a window manager on it
// (openbox, kwin, xfwm4, mutter; twm, which frames windows and stacks them
// as they ask and no other way, for the platform layer's tests), or a Wayland
// compositor in a window of it (weston, sway, kwin, mutter, each on its X11
// backend) with Xwayland for the X clients. LIGHTING_DESKTOP names the one
// under test (CTest runs the program's tests on each).
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "process.h"
#include "scratch_directory.h"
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
};

// "Xvfb", "Openbox", "Weston", "Sway", "KwinX11", "KwinWayland", "Xfwm4",
// "MutterX11", "MutterWayland" or "Twm", for test names.
std::string nameOf(DesktopKind kind);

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

  // The X display its programs run on: the Xvfb's, or Xwayland's.
  const std::string &display() const { return display_; }
  // The screen they are seen and used on (see HostScreen).
  const HostScreen &host() const { return host_; }

 private:
  void startOpenbox(const std::string &xvfbDisplay);
  void startTwm(const std::string &xvfbDisplay);
  void startWeston(const std::string &xvfbDisplay);
  void startSway(const std::string &xvfbDisplay);
  // A window manager on the Xvfb itself (kwin, xfwm4, mutter).
  void startWindowManager(const std::vector<std::string> &command,
                          const std::string &xvfbDisplay);
  void startKwinWayland(const std::string &xvfbDisplay);
  void startMutterWayland(const std::string &xvfbDisplay);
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

  DesktopKind kind_;
  ScratchDirectory home_;  // its runtime folder, configuration and log
  std::string log_;
  std::string errorLog_;  // its standard error, where it is not in its log
  std::unique_ptr<Process> bus_;  // gone after the desktop
  std::unique_ptr<Process> process_;
  std::string display_;
  HostScreen host_;
  std::string error_;
  std::chrono::milliseconds startUp_{0};
};
