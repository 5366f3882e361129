// SPDX-License-Identifier: MIT
// Window handles over X window ids. An id is shifted up one bit so that the
// handle's lowest bit stays free for SetForegroundWindow's "owned windows
// too" flag without ever naming another window.
#pragma once

#include <X11/X.h>
#include <windows.h>

#include <cstdint>

inline HWND handleFromWindow(Window window) {
  return reinterpret_cast<HWND>(static_cast<uintptr_t>(window) << 1);
}

inline Window windowFromHandle(HWND handle) {
  return static_cast<Window>(reinterpret_cast<uintptr_t>(handle) >> 1);
}

inline bool ownedWindowsRequested(HWND handle) {
  return (reinterpret_cast<uintptr_t>(handle) & 1) != 0;
}
