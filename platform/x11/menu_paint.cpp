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
// The stand-ins for XMapWindow and glXSwapBuffers (glut_map_window.cpp,
// glut_swap_buffers.cpp) tell it of each map and swap of a menu.
#include <algorithm>
#include <vector>

#include "toolkit_windows.h"

namespace {

// Menus mapped and not yet swapped since.
std::vector<Window> &awaitingFirstSwap() {
  static std::vector<Window> windows;
  return windows;
}

}  // namespace

void menuMapped(Window menu) { awaitingFirstSwap().push_back(menu); }

void menuSwapped(Display *display, Window menu) {
  std::vector<Window> &waiting = awaitingFirstSwap();
  const auto found = std::find(waiting.begin(), waiting.end(), menu);
  if (found == waiting.end()) return;
  waiting.erase(found);
  // Background None: nothing is cleared, an Expose is all it makes.
  XClearArea(display, menu, 0, 0, 0, 0, True);
  XFlush(display);
}
