// SPDX-License-Identifier: MIT
// The left button (or a finger) and the menu, with the X11 side's rules
// (../x11/glut_menu_buttons.cpp): a press on the window opens the menu at
// the pointer; a release after a drag chooses the entry under it, or
// closes the menu off every entry; a release close to the press that
// opened it is a click, and the menu stays open for a second one, whose
// release chooses.
#include <cstdlib>

#include "input.h"
#include "toolkit.h"

void chooseUnderPointer();  // popup_menu.cpp

namespace {

// GTK's drag threshold, as on X11: a tap's wobble is still a click.
constexpr double kDragThreshold = 8;

bool &openingPress() {
  static bool opening = false;
  return opening;
}

bool isDrag(SurfacePoint from, SurfacePoint to) {
  return std::abs(to.x - from.x) > kDragThreshold ||
         std::abs(to.y - from.y) > kDragThreshold;
}

}  // namespace

void leftButton(bool pressed, uint32_t serial) {
  Toolkit &t = toolkit();
  if (pressed) {
    t.pressAt = t.pointerAt;
    t.menuButtonDown = true;
    if (menuOpen()) {
      openingPress() = false;
      if (t.pointerFocus != t.menuSurface) closeMenu();
      return;
    }
    if (t.menuOnLeftButton && t.pointerFocus == t.surface) {
      openingPress() = true;
      openMenu(serial);
    }
    return;
  }
  const bool wasDown = t.menuButtonDown;
  t.menuButtonDown = false;
  if (!menuOpen() || !wasDown) return;
  if (openingPress() && !isDrag(t.pressAt, t.pointerAt)) return;
  chooseUnderPointer();
}
