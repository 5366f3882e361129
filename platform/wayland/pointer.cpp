// SPDX-License-Identifier: MIT
// The pointer: where it is on the window (or on the menu, whose points are
// taken to the window's), and its left button.
#include <linux/input-event-codes.h>

#include "input.h"
#include "toolkit.h"

namespace {

void track(wl_fixed_t x, wl_fixed_t y) {
  Toolkit &t = toolkit();
  SurfacePoint at{wl_fixed_to_double(x), wl_fixed_to_double(y)};
  if (t.pointerFocus != nullptr && t.pointerFocus == t.menuSurface) {
    at.x += t.menuAt.x;
    at.y += t.menuAt.y;
  }
  t.pointerAt = at;
  if (menuOpen()) menuPointerMoved();
}

void entered(void *, wl_pointer *, uint32_t, wl_surface *surface, wl_fixed_t x,
             wl_fixed_t y) {
  toolkit().pointerFocus = surface;
  track(x, y);
}

void left(void *, wl_pointer *, uint32_t, wl_surface *surface) {
  Toolkit &t = toolkit();
  if (t.pointerFocus == surface) t.pointerFocus = nullptr;
}

void moved(void *, wl_pointer *, uint32_t, wl_fixed_t x, wl_fixed_t y) {
  track(x, y);
}

void button(void *, wl_pointer *, uint32_t serial, uint32_t, uint32_t which,
            uint32_t state) {
  if (which != BTN_LEFT) return;
  leftButton(state == WL_POINTER_BUTTON_STATE_PRESSED, serial);
}

void axis(void *, wl_pointer *, uint32_t, uint32_t, wl_fixed_t) {}
void frame(void *, wl_pointer *) {}
void axisSource(void *, wl_pointer *, uint32_t) {}
void axisStop(void *, wl_pointer *, uint32_t, uint32_t) {}
void axisDiscrete(void *, wl_pointer *, uint32_t, int32_t) {}

// Bound at version 5 (seat.cpp): no later event comes. Filled member by
// member: libwayland's later versions add members.
const wl_pointer_listener kPointerListener = [] {
  wl_pointer_listener listener{};
  listener.enter = entered;
  listener.leave = left;
  listener.motion = moved;
  listener.button = button;
  listener.axis = axis;
  listener.frame = frame;
  listener.axis_source = axisSource;
  listener.axis_stop = axisStop;
  listener.axis_discrete = axisDiscrete;
  return listener;
}();

}  // namespace

void listenToPointer(wl_pointer *pointer) {
  wl_pointer_add_listener(pointer, &kPointerListener, nullptr);
}
