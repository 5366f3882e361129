// SPDX-License-Identifier: MIT
// Stands in for XDestroyWindow (x11_calls.h): a destroyed menu is
// forgotten, since asking the server about it would end the program with
// BadWindow.
#include "toolkit_windows.h"
#include "x11_calls.h"

extern "C" int XDestroyWindow(Display *display, Window window) {
  static const auto destroyWindow =
      x11Call<decltype(&XDestroyWindow)>("XDestroyWindow");
  forgetMenuWindow(window);
  return destroyWindow(display, window);
}
