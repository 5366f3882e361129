// SPDX-License-Identifier: MIT
// Paints the toolkit's pop-up menu once more after it opens, so that it
// never shows black.
//
// freeglut makes a menu's window at a default size and gives it its real
// size only when the menu first opens. Mesa's software GLX path learns a
// window's size again only after a buffer swap, so the first paint after
// the menu is mapped goes out at the old size and leaves the menu black
// (or shows what was under it); freeglut paints it again only when the
// pointer moves onto another entry. Asking for an Expose after that first
// swap makes the toolkit paint it again at once, now at its real size.
//
// Stands in for XMapWindow (x11_calls.h); glut_swap_buffers.cpp tells of
// each swap of a menu.
#include <algorithm>
#include <vector>

#include "launch.h"
#include "toolkit_windows.h"
#include "x11_calls.h"

namespace {

// Menus mapped and not yet swapped since.
std::vector<Window> &awaitingFirstSwap() {
  static std::vector<Window> windows;
  return windows;
}

}  // namespace

extern "C" int XMapWindow(Display *display, Window window) {
  static const auto mapWindow = x11Call<decltype(&XMapWindow)>("XMapWindow");
  if (isMenuWindow(window)) {
    awaitingFirstSwap().push_back(window);
    return mapWindow(display, window);
  }
  // The toolkit's window is on its way to the screen: the launch is over.
  const int result = mapWindow(display, window);
  XSync(display, False);
  endLaunch();
  return result;
}

void menuSwapped(Display *display, Window menu) {
  std::vector<Window> &waiting = awaitingFirstSwap();
  const auto found = std::find(waiting.begin(), waiting.end(), menu);
  if (found == waiting.end()) return;
  waiting.erase(found);
  // Background None: nothing is cleared, an Expose is all it makes.
  XClearArea(display, menu, 0, 0, 0, 0, True);
  XFlush(display);
}
