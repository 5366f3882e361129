// SPDX-License-Identifier: MIT
// The Linux desktop's two backends in one program: a native Wayland client
// (this folder) or an X11 one (../x11/), chosen at run time.
#pragma once
struct wl_display;
// Which desktop this process runs on, decided once, at the first call:
// LIGHTING_BACKEND=x11 forces X11, LIGHTING_BACKEND=wayland forces Wayland
// (failing clearly when it cannot connect); otherwise Wayland when
// WAYLAND_DISPLAY or WAYLAND_SOCKET is set and not empty and
// wl_display_connect succeeds, X11 when not (silently).
bool onWayland();
// The connection that choice made (nullptr on X11): the toolkit's, kept
// for the life of the process.
wl_display *waylandConnection();
