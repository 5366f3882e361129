// SPDX-License-Identifier: MIT
// How the backend is chosen, apart from when (backend_choice.h).
#pragma once

struct wl_display;

// Whether the automatic choice (no LIGHTING_BACKEND) takes Wayland when
// it can: the one place to switch it. On: in a Wayland session the
// program is a native client, and LIGHTING_BACKEND=x11 makes it an X11
// one of Xwayland.
inline constexpr bool kNativeWaylandByDefault = true;

// The rules of onWayland() with that default given: a connection to the
// compositor, or nullptr for X11. Ends the program when Wayland is forced
// and cannot be had.
wl_display *chooseWaylandConnection(bool nativeWaylandByDefault);
