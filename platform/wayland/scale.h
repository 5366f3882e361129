// SPDX-License-Identifier: MIT
// The window's scale, the device pixels a logical unit of its surface
// takes, as the compositor asks: wp_fractional_scale_v1 with wp_viewporter
// where both are offered (the buffer at the device's size, its viewport at
// the logical one), else an integer buffer scale: wl_surface's
// preferred_buffer_scale where wl_surface is version 6, else the largest
// scale of the outputs the surface is on (of all, while it is on none). The
// window and its menu follow it; what the program sees (reshape's size, a key's
// pointer position) is in device pixels, as the X11 side's window pixels are.
#pragma once

#include <wayland-client.h>

struct wp_viewport;

// Binds the scale's globals (the viewporter, the fractional scale manager,
// each wl_output): false for any other interface.
bool bindScaleGlobal(wl_registry *registry, uint32_t name,
                     const char *interface, uint32_t version);
// An output (a global) gone.
void forgetScaleGlobal(uint32_t name);
// The wl_compositor version to bind: 6 where this libwayland knows
// preferred_buffer_scale, else 4.
uint32_t compositorVersionWanted();

// Follows the window's surface's scale from now on, before its first
// commit; each change asks the loop for a reshape.
void followWindowScale(wl_surface *surface);
// The window's surface's listener, for its scale's events.
const wl_surface_listener &windowSurfaceListener();

// Device pixels per logical unit, in 120ths (wp_fractional_scale_v1's).
int scaleIn120ths();
// `logical` units in device pixels, rounded to the nearest.
int devicePixels(int logical);
// A point's coordinate in logical units, in device pixels.
double devicePixels(double logical);

// With LIGHTING_REPORT_SIZES set, says on standard error that a reshape
// gets `width` x `height` for a window of `logicalWidth` x `logicalHeight`:
// a way to see the scale from outside, where no other client may look at
// the buffer.
void reportReshape(int width, int height, int logicalWidth, int logicalHeight);

// A viewport for a surface of the window's (nullptr where the scale is an
// integer one); its owner destroys it before the surface.
wp_viewport *viewportFor(wl_surface *surface);
// How the surface's next buffer, of devicePixels(width) x
// devicePixels(height), maps onto width x height logical units: the
// viewport's destination, else the buffer scale.
void placeBuffer(wl_surface *surface, wp_viewport *viewport, int width,
                 int height);
