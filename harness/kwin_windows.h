// SPDX-License-Identifier: MIT
// kwin's own list of its windows, as a task bar sees it
// (org_kde_plasma_window_management, which kwin offers to any client with
// KWIN_WAYLAND_NO_PERMISSION_CHECKS): how many windows an application has,
// whether one of them is the active one (has the keyboard focus), and
// where one is.
#pragma once

#include <memory>
#include <optional>
#include <string>

class KwinWindows {
 public:
  // The list of the kwin at the socket.
  explicit KwinWindows(const std::string &socket);
  ~KwinWindows();
  KwinWindows(const KwinWindows &) = delete;
  KwinWindows &operator=(const KwinWindows &) = delete;

  // Connected, with the list offered; false where kwin offers none.
  bool ready() const;

  // What kwin says now of the windows whose application ID is `appId`:
  // how many are mapped, and whether one of them is active.
  int count(const std::string &appId);
  bool active(const std::string &appId);
  // Where kwin has put one of them (its frame, in kwin's logical pixels
  // from its outputs' top-left corner); nothing while none is mapped.
  struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
  };
  std::optional<Rect> geometry(const std::string &appId);
  // Each window kwin lists, its application ID, where it is and whether
  // it is active, for a test's failure message.
  std::string described();

  struct State;  // its connection and windows (kwin_windows.cpp)

 private:
  std::unique_ptr<State> state_;
};
