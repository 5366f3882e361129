// SPDX-License-Identifier: MIT
// The seat's devices, each in a file of its own, set up by seat.cpp as
// the seat offers them.
#pragma once

#include <wayland-client.h>

void listenToPointer(wl_pointer *pointer);
void listenToKeyboard(wl_keyboard *keyboard);
void listenToTouch(wl_touch *touch);

// A press or release of the left button (or a finger) at `at` on the
// window, with the event's serial: the menu's rules (pointer_button.cpp).
struct SurfacePoint;
void leftButton(bool pressed, uint32_t serial);
