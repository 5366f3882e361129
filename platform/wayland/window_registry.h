// SPDX-License-Identifier: MIT
// The toolkit's side of single instance on Wayland, where no client can
// list another's windows: each toolkit window enters itself in a per-user
// registry of its compositor (registry.h), and a later start that finds it
// there asks it, through the socket it listens on, to come forward.
#pragma once

#include <optional>
#include <string>

// Registers this process's toolkit window (its class, its UTF-8 title) in the
// per-user registry of the compositor it is connected to. Returns a listening
// descriptor, readable when a later start asks the window to come forward;
// -1 when the registry cannot be used (later starts then do not find it).
int registerToolkitWindow(const char *windowClass, const char *title);
// The window became active (xdg_toplevel's activated state): it is now the
// most recently active one.
void noteToolkitWindowActive();
// A later start's request, taken from the descriptor above when readable.
struct ForegroundRequest {
  int connection = -1;
  std::string token;  // its activation token; empty when it had none
};
std::optional<ForegroundRequest> acceptForegroundRequest(int listening);
// Once the activation request is flushed to the compositor (or could not be
// made): the later start may end. Closes the connection.
void finishForegroundRequest(ForegroundRequest &request);
