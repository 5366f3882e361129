// SPDX-License-Identifier: MIT
// FindWindowW and SetForegroundWindow on the web: each page is a device of
// its own, so no other start's window is ever found; bringing the page's
// window forward gives the page the focus.
#include <windows.h>

#include "web_page.h"

HWND WINAPI FindWindowW(LPCWSTR /*className*/, LPCWSTR /*windowName*/) {
  return nullptr;
}

BOOL WINAPI SetForegroundWindow(HWND /*window*/) {
  lightingFocusPage();
  return TRUE;
}
