// SPDX-License-Identifier: MIT
// The left button (or a finger) and the menu, with the X11 side's rules
// (../x11/glut_menu_buttons.cpp): a press on the window opens the menu at
// the pointer; a release after a drag chooses the entry under it, or
// closes the menu off every entry; a release close to the press that
// opened it is a click, and the menu stays open for a second one, whose
// release chooses.
#include "input.h"
#include "platform/menu_click.h"
#include "toolkit.h"

void chooseUnderPointer();  // popup_menu.cpp

namespace {

bool &openingPress() {
  static bool opening = false;
  return opening;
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
  if (openingPress() &&
      !isDrag(t.pressAt.x, t.pressAt.y, t.pointerAt.x, t.pointerAt.y))
    return;
  chooseUnderPointer();
}
