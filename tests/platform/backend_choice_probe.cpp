// SPDX-License-Identifier: MIT
// Prints the backend chosen in this process's environment: "wayland" or
// "x11". With "wayland-by-default" or "x11-by-default", by the choice's
// rules with that default; with "program", as the program chooses.
#include <wayland-client.h>

#include <cstdio>
#include <cstring>

#include "platform/wayland/backend_choice.h"
#include "platform/wayland/backend_default.h"

int main(int argc, char *argv[]) {
  if (argc != 2) return 2;
  bool wayland;
  if (std::strcmp(argv[1], "program") == 0) {
    wayland = onWayland();
  } else {
    wl_display *display = chooseWaylandConnection(
        std::strcmp(argv[1], "wayland-by-default") == 0);
    wayland = display != nullptr;
    if (display != nullptr) wl_display_disconnect(display);  // not leaked
  }
  std::puts(wayland ? "wayland" : "x11");
  return 0;
}
