// SPDX-License-Identifier: MIT
#include "backend_choice.h"

#include <wayland-client.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "backend_default.h"

namespace {

bool isSet(const char *name) {
  const char *value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

void quiet(const char *, va_list) {}

void toStandardError(const char *format, va_list arguments) {
  std::fputs("lighting: wayland: ", stderr);
  std::vfprintf(stderr, format, arguments);
}

// Connects as libwayland does (WAYLAND_SOCKET, else WAYLAND_DISPLAY, else
// wayland-0); libwayland's own complaints (no XDG_RUNTIME_DIR) only when
// the user asked for Wayland, as a failed automatic choice is silent.
wl_display *connect(bool complain) {
  wl_log_set_handler_client(complain ? toStandardError : quiet);
  wl_display *display = wl_display_connect(nullptr);
  wl_log_set_handler_client(toStandardError);
  return display;
}

}  // namespace

wl_display *chooseWaylandConnection(bool nativeWaylandByDefault) {
  const char *forced = std::getenv("LIGHTING_BACKEND");
  if (forced != nullptr && *forced != '\0') {
    if (std::strcmp(forced, "x11") == 0) return nullptr;
    if (std::strcmp(forced, "wayland") == 0) {
      wl_display *display = connect(true);
      if (display == nullptr) {
        std::fprintf(stderr,
                     "lighting: LIGHTING_BACKEND=wayland, but no Wayland "
                     "compositor answers: %s\n",
                     std::strerror(errno));
        std::exit(1);
      }
      return display;
    }
    std::fprintf(stderr,
                 "lighting: LIGHTING_BACKEND is \"x11\", \"wayland\" or "
                 "empty, not \"%s\": using X11\n",
                 forced);
    return nullptr;
  }
  if (!nativeWaylandByDefault) return nullptr;
  // An empty WAYLAND_DISPLAY would have libwayland try wayland-0: a
  // session that names no compositor gets X11.
  if (!isSet("WAYLAND_DISPLAY") && !isSet("WAYLAND_SOCKET")) return nullptr;
  return connect(false);  // a dead socket: X11, silently
}

namespace {

wl_display *chosen() {
  static wl_display *const display =
      chooseWaylandConnection(kNativeWaylandByDefault);
  return display;
}

}  // namespace

bool onWayland() { return chosen() != nullptr; }

wl_display *waylandConnection() { return chosen(); }
