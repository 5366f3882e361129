// SPDX-License-Identifier: MIT
// What the layer does as the toolkit maps a window: a menu awaits its
// first swap (menu_paint.cpp); the program's window ends the launch
// (launch.h), now that it is on its way to the screen.
//
// Stands in for XMapWindow (x11_calls.h).
#include "launch.h"
#include "toolkit_windows.h"
#include "x11_calls.h"

extern "C" int XMapWindow(Display *display, Window window) {
  static const auto mapWindow = x11Call<decltype(&XMapWindow)>("XMapWindow");
  if (isMenuWindow(window)) {
    menuMapped(window);
    return mapWindow(display, window);
  }
  const int result = mapWindow(display, window);
  // The map request reaches the server before the launcher hears the end.
  XSync(display, False);
  endLaunch();
  return result;
}
