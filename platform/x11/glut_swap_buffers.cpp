// SPDX-License-Identifier: MIT
// What the layer does after each of the toolkit's buffer swaps: a menu's
// first swap after it opens asks for its second paint
// (menu_paint.cpp); the program's window waits for the next refresh
// of the display (swap_pacing.h). Menus are not paced: they are painted
// only on input, and at once.
//
// Stands in for libGLX's glXSwapBuffers (x11_calls.h).
#include "swap_pacing.h"
#include "toolkit_windows.h"
#include "x11_calls.h"

// GLX's declaration, without <GL/glx.h> (which brings desktop GL in).
extern "C" void glXSwapBuffers(Display *display, XID drawable) {
  static const auto swapBuffers =
      x11Call<decltype(&glXSwapBuffers)>("glXSwapBuffers");
  swapBuffers(display, drawable);
  if (isMenuWindow(drawable))
    menuSwapped(display, drawable);
  else
    waitForRefresh(drawable);
}
