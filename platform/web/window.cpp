// SPDX-License-Identifier: MIT
// FindWindowW and SetForegroundWindow on the web: each page is a device of
// its own, so no other start's window is ever found.
#include "web_page.h"
#include "windows.h"

HWND WINAPI FindWindowW(LPCWSTR /*className*/, LPCWSTR /*windowName*/) {
  return nullptr;
}

BOOL WINAPI SetForegroundWindow(HWND /*window*/) {
  lightingFocusPage();
  return TRUE;
}
