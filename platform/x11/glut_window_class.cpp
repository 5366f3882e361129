// SPDX-License-Identifier: MIT
// Gives every window the toolkit opens the toolkit's window class, as the
// device's toolkit registers them, so that FindWindowW can find them (and
// the process and the icon, glut_window_properties.cpp).
//
// freeglut sets no WM_CLASS. The stand-in for XCreateWindow (x11_calls.h)
// creates the window with libX11's function and names the class at once,
// before the window is ever mapped. Only top-level windows are named, not
// the toolkit's menus (override-redirect), which are remembered instead,
// until the stand-in for XDestroyWindow forgets them. Once the name is on
// the server, the next start may look: the start lock is released.
#include <vector>

#include "glut_windows.h"
#include "start_lock.h"
#include "x11_calls.h"

namespace {

bool isRoot(Display *display, Window window) {
  for (int screen = 0; screen < ScreenCount(display); ++screen)
    if (window == RootWindow(display, screen)) return true;
  return false;
}

// One window per menu the program builds: a handful at most. Never
// destroyed: freeglut destroys its menus from an exit handler, after the
// program's statics are gone.
std::vector<Window> &rememberedMenus() {
  static auto *windows = new std::vector<Window>;
  return *windows;
}

}  // namespace

void rememberMenuWindow(Window window) { rememberedMenus().push_back(window); }

bool isMenuWindow(Window window) {
  for (Window menu : rememberedMenus())
    if (menu == window) return true;
  return false;
}

std::span<const Window> menuWindows() { return rememberedMenus(); }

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

// A destroyed menu is forgotten: asking the server about it would end the
// program with BadWindow.
extern "C" int XDestroyWindow(Display *display, Window window) {
  static const auto destroyWindow =
      x11Call<decltype(&XDestroyWindow)>("XDestroyWindow");
  std::erase(rememberedMenus(), window);
  return destroyWindow(display, window);
}
