// SPDX-License-Identifier: MIT
// How the backend is chosen, apart from when (backend_choice.h).
#pragma once

struct wl_display;

// Whether the automatic choice (no LIGHTING_BACKEND) takes Wayland when
// it can: the one place to switch it. Off until the native backend does
// all that the X11 one does on the compositors the tests start;
// LIGHTING_BACKEND=wayland reaches it now.
inline constexpr bool kNativeWaylandByDefault = false;

// The rules of onWayland() with that default given: a connection to the
// compositor, or nullptr for X11. Ends the program when Wayland is forced
// and cannot be had.
wl_display *chooseWaylandConnection(bool nativeWaylandByDefault);
