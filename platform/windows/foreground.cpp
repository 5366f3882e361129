// SPDX-License-Identifier: MIT
// SetForegroundWindow: on the device, a handle with its lowest bit set
// brings the windows the window owns forward with it. Desktop Windows does
// not know that bit: its own windows' handles with the bit set it refuses
// (ERROR_INVALID_WINDOW_HANDLE), and since a handle's low bits index the
// system's table of handles, the bit may name another window, or none.
// There, owned windows come forward with their owner anyway: the stand-in
// clears the bit and makes the real call.
#include <windows.h>

#include <cstdint>

#include "user32_calls.h"

namespace {

BOOL WINAPI setForegroundWindow(HWND window) {
  static const auto real =
      user32Call<decltype(&SetForegroundWindow)>("SetForegroundWindow");
  return real(reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(window) &
                                     ~uintptr_t{1}));
}

}  // namespace

extern "C" {
decltype(&SetForegroundWindow) __imp_SetForegroundWindow = setForegroundWindow;
}
