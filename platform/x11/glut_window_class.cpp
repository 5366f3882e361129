// SPDX-License-Identifier: MIT
// Gives every window the toolkit opens the toolkit's window class, as the
// device's toolkit registers them, so that FindWindowW can find them (and
// the process and the icon, window_properties.cpp).
//
// freeglut sets no WM_CLASS. The stand-in for XCreateWindow (x11_calls.h)
// creates the window with libX11's function and names the class at once,
// before the window is ever mapped. Only top-level windows are named, not
// the toolkit's menus (override-redirect), which are remembered instead
// (menu_windows.cpp). Once the name is on the server, the next start may
// look: the start lock is released.
#include "start_lock.h"
#include "toolkit_windows.h"
#include "x11_calls.h"

namespace {

bool isRoot(Display *display, Window window) {
  for (int screen = 0; screen < ScreenCount(display); ++screen)
    if (window == RootWindow(display, screen)) return true;
  return false;
}

}  // namespace

extern "C" Window XCreateWindow(Display *display, Window parent, int x, int y,
                                unsigned int width, unsigned int height,
                                unsigned int borderWidth, int depth,
                                unsigned int windowClass, Visual *visual,
                                unsigned long valueMask,
                                XSetWindowAttributes *attributes) {
  static const auto createWindow =
      x11Call<decltype(&XCreateWindow)>("XCreateWindow");
  const Window window =
      createWindow(display, parent, x, y, width, height, borderWidth, depth,
                   windowClass, visual, valueMask, attributes);
  if (window == None || !isRoot(display, parent)) return window;
  const bool menu = (valueMask & CWOverrideRedirect) && attributes != nullptr &&
                    attributes->override_redirect;
  if (menu) {
    rememberMenuWindow(window);
  } else {
    describeTopLevel(display, window);
    XSync(display, False);
    releaseStartLock();
  }
  return window;
}
