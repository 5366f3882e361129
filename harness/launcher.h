// SPDX-License-Identifier: MIT
// A launcher, as a desktop's own is for the compositor: a window of its
// own that takes a key press from the person at the screen, and asks
// xdg_activation_v1 for a token with that press's serial, which the
// compositor then honours (or not) when the program it starts asks to be
// activated with it (XDG_ACTIVATION_TOKEN). A token a client asks for with
// no such serial is refused by kwin, and ignored by mutter and sway.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "wayland_screen.h"

class Launcher {
 public:
  // Its window, shown on the compositor at the socket; with the keyboard
  // focus once the compositor gives it (a new window gets it).
  explicit Launcher(const std::string &socket);
  ~Launcher();
  Launcher(const Launcher &) = delete;
  Launcher &operator=(const Launcher &) = delete;

  // Shown, with xdg_activation_v1 offered; false on weston, which has none.
  bool ready() const;

  // A key pressed on the screen until one reaches the window, then the
  // token for it; empty when none came by the deadline.
  std::string tokenForAKeyPress(WaylandScreen &screen);

  // Asks for its own window's activation with a token, as a started
  // program does, unless it has the keyboard focus already; then whether
  // it has it, within a deadline.
  bool activatedWith(const std::string &token);
  bool hasFocus();
  // Whether the compositor takes the keyboard focus from its window within
  // a deadline, as it does once it has taken a request for another's.
  bool losesFocus();

  struct State;  // its connection and window (launcher.cpp)

 private:
  std::unique_ptr<State> state_;
};
