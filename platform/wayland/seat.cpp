// SPDX-License-Identifier: MIT
// The seat's pointer, keyboard and touch screen, taken when it offers them
// and let go when it no longer does.
#include "input.h"
#include "toolkit.h"

namespace {

template <typename Device>
void keep(Device *&device, bool offered, Device *(*get)(wl_seat *),
          void (*listen)(Device *), void (*release)(Device *)) {
  Toolkit &t = toolkit();
  if (offered && device == nullptr) {
    device = get(t.seat);
    listen(device);
  } else if (!offered && device != nullptr) {
    release(device);
    device = nullptr;
  }
}

void capabilities(void *, wl_seat *, uint32_t offered) {
  Toolkit &t = toolkit();
  keep(t.pointer, offered & WL_SEAT_CAPABILITY_POINTER, wl_seat_get_pointer,
       listenToPointer, wl_pointer_release);
  keep(t.keyboard, offered & WL_SEAT_CAPABILITY_KEYBOARD, wl_seat_get_keyboard,
       listenToKeyboard, wl_keyboard_release);
  keep(t.touch, offered & WL_SEAT_CAPABILITY_TOUCH, wl_seat_get_touch,
       listenToTouch, wl_touch_release);
}

void named(void *, wl_seat *, const char *) {}

const wl_seat_listener kSeatListener = {capabilities, named};

}  // namespace

void watchSeat() {
  Toolkit &t = toolkit();
  if (t.seat != nullptr) wl_seat_add_listener(t.seat, &kSeatListener, nullptr);
}
