// SPDX-License-Identifier: MIT
// The touch screen: a tap is the left button, as on the device, the
// first finger alone (a second one does nothing).
#include "input.h"
#include "toolkit.h"

namespace {

// Id of the finger that acts as the pointer, or -1 while none does; down claims it only when it is
// -1.
int &fingerDown() {
  static int id = -1;
  return id;
}

void place(wl_surface *surface, wl_fixed_t x, wl_fixed_t y) {
  Toolkit &t = toolkit();
  t.pointerFocus = surface;
  SurfacePoint at{wl_fixed_to_double(x), wl_fixed_to_double(y)};
  // Touch coordinates are relative to the surface touched, so a menu's are shifted by menuAt: (5,
  // 8) on a menu at (100, 40) becomes (105, 48). The null test keeps a null surface from matching
  // a null menuSurface.
  if (surface == t.menuSurface && surface != nullptr) {
    at.x += t.menuAt.x;
    at.y += t.menuAt.y;
  }
  t.pointerAt = at;
  if (menuOpen()) menuPointerMoved();
}

void down(void *, wl_touch *, uint32_t serial, uint32_t, wl_surface *surface,
          int32_t id, wl_fixed_t x, wl_fixed_t y) {
  if (fingerDown() != -1) return;
  fingerDown() = id;
  // Placed before the press, so pointerFocus and pointerAt already hold this touch when leftButton
  // runs.
  place(surface, x, y);
  leftButton(true, serial);
}

void up(void *, wl_touch *, uint32_t serial, uint32_t, int32_t id) {
  if (id != fingerDown()) return;
  fingerDown() = -1;
  // An up event carries no position: pointerAt stays where the last down or motion put it.
  leftButton(false, serial);
}

void motion(void *, wl_touch *, uint32_t, int32_t id, wl_fixed_t x,
            wl_fixed_t y) {
  // Motion events name no surface, so the one stored at down is passed again.
  if (id == fingerDown()) place(toolkit().pointerFocus, x, y);
}

void frame(void *, wl_touch *) {}
void cancel(void *, wl_touch *) { fingerDown() = -1; }
void shape(void *, wl_touch *, int32_t, wl_fixed_t, wl_fixed_t) {}
void orientation(void *, wl_touch *, int32_t, wl_fixed_t) {}

const wl_touch_listener kTouchListener = {down,   up,    motion,     frame,
                                          cancel, shape, orientation};

}  // namespace

void listenToTouch(wl_touch *touch) {
  wl_touch_add_listener(touch, &kTouchListener, nullptr);
}
