// SPDX-License-Identifier: MIT
// The program's pop-up menu as an xdg_popup of the window, its corner at
// the press that opened it (an xdg_positioner keeps it on the output),
// grabbed with that press's serial so that a click elsewhere closes it;
// drawn at the window's scale (scale.h), its points in logical units.
#include <cmath>
#include <string>
#include <vector>

#include "menu_picture.h"
#include "scale.h"
#include "toolkit.h"
#include "viewporter-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace {

// Keeps the order of menuEntries, so a row found among the labels is also an index into the
// entries.
std::vector<std::string> labels() {
  std::vector<std::string> all;
  for (const MenuEntry &entry : toolkit().menuEntries)
    all.push_back(entry.label);
  return all;
}

// Draws a fresh buffer each time, for a configure and for a changed highlight. If no buffer can be
// had, the surface keeps what it showed before.
void show() {
  Toolkit &t = toolkit();
  wl_buffer *buffer =
      drawMenu(t.shm, labels(), t.menuHighlight, devicePixels(t.menuWidth),
               devicePixels(t.menuHeight));
  if (buffer == nullptr) return;
  placeBuffer(t.menuSurface, t.menuViewport, t.menuWidth, t.menuHeight);
  wl_surface_attach(t.menuSurface, buffer, 0, 0);
  // Damage is given in surface coordinates, hence the logical size and not the buffer's pixels.
  wl_surface_damage(t.menuSurface, 0, 0, t.menuWidth, t.menuHeight);
  wl_surface_commit(t.menuSurface);
}

// The acknowledgement has to come before the commit in show() that answers this configure.
void configured(void *, xdg_surface *surface, uint32_t serial) {
  xdg_surface_ack_configure(surface, serial);
  show();
}
const xdg_surface_listener kSurfaceListener = {configured};

// The position arrives relative to the window's geometry; taking off contentAt gives the window's
// own points, which pointer.cpp adds to positions on the menu. With contentAt at (0, 30), a popup
// at (100, 80) has menuAt (100, 50).
void placed(void *, xdg_popup *, int32_t x, int32_t y, int32_t, int32_t) {
  Toolkit &t = toolkit();
  t.menuAt = {x - t.contentAt.x, y - t.contentAt.y};
}
void dismissed(void *, xdg_popup *) { closeMenu(); }
// This event came with version 3 of the shell, which is bound at 2 at most (globals.cpp).
void repositioned(void *, xdg_popup *, uint32_t) {}
const xdg_popup_listener kPopupListener = {placed, dismissed, repositioned};

}  // namespace

// menuPopup doubles as the open flag, so closeMenu must reset it.
bool menuOpen() { return toolkit().menuPopup != nullptr; }

void openMenu(uint32_t serial) {
  Toolkit &t = toolkit();
  // A positioner refuses an empty size, and a second popup would overwrite the first one's
  // pointers.
  if (menuOpen() || t.menuEntries.empty()) return;
  const MenuSize size = menuSize(labels());
  t.menuWidth = size.width;
  t.menuHeight = size.height;
  t.menuHighlight = -1;
  // Floor, not a plain cast, so that points left of or above the origin round the same way: -0.5
  // becomes -1.
  const int x = static_cast<int>(std::floor(t.pointerAt.x));
  const int y = static_cast<int>(std::floor(t.pointerAt.y));
  // Provisional: placed() replaces it if the compositor moves the popup to fit.
  t.menuAt = {static_cast<double>(x), static_cast<double>(y)};
  xdg_positioner *positioner = xdg_wm_base_create_positioner(t.shell);
  xdg_positioner_set_size(positioner, size.width, size.height);
  // The positioner's points are in the window's geometry, which a frame's
  // title bar is part of.
  xdg_positioner_set_anchor_rect(positioner,
                                 x + static_cast<int>(t.contentAt.x),
                                 y + static_cast<int>(t.contentAt.y), 1, 1);
  xdg_positioner_set_anchor(positioner, XDG_POSITIONER_ANCHOR_TOP_LEFT);
  xdg_positioner_set_gravity(positioner, XDG_POSITIONER_GRAVITY_BOTTOM_RIGHT);
  // Flipping is tried before sliding on each axis.
  xdg_positioner_set_constraint_adjustment(
      positioner, XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_FLIP_X |
                      XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_FLIP_Y |
                      XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_X |
                      XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_Y);
  t.menuSurface = wl_compositor_create_surface(t.compositor);
  t.menuViewport = viewportFor(t.menuSurface);
  t.menuShellSurface = xdg_wm_base_get_xdg_surface(t.shell, t.menuSurface);
  xdg_surface_add_listener(t.menuShellSurface, &kSurfaceListener, nullptr);
  t.menuPopup = xdg_surface_get_popup(t.menuShellSurface, windowShellSurface(),
                                      positioner);
  xdg_positioner_destroy(positioner);
  xdg_popup_add_listener(t.menuPopup, &kPopupListener, nullptr);
  // The grab must be asked for before the popup is mapped, with the serial of the press that
  // opened it.
  if (t.seat != nullptr) xdg_popup_grab(t.menuPopup, t.seat, serial);
  // Commits without a buffer, as the protocol asks: this brings the first configure, which draws
  // the menu.
  wl_surface_commit(t.menuSurface);
}

void closeMenu() {
  Toolkit &t = toolkit();
  if (!menuOpen()) return;
  // The popup role has to be destroyed before its xdg_surface, and that before the wl_surface.
  xdg_popup_destroy(t.menuPopup);
  xdg_surface_destroy(t.menuShellSurface);
  // Otherwise the focus would keep pointing at a destroyed surface.
  if (t.pointerFocus == t.menuSurface) t.pointerFocus = nullptr;
  if (t.menuViewport != nullptr) wp_viewport_destroy(t.menuViewport);
  wl_surface_destroy(t.menuSurface);
  t.menuPopup = nullptr;
  t.menuShellSurface = nullptr;
  t.menuSurface = nullptr;
  t.menuViewport = nullptr;
  // The release of a press that closed the menu is then ignored by leftButton.
  t.menuButtonDown = false;
  t.redisplay = true;
}

// The entry under the pointer, or -1 (as on a part of the window's frame,
// a surface of libdecor's).
int entryUnderPointer() {
  Toolkit &t = toolkit();
  if (t.pointerFocus != nullptr && t.pointerFocus != t.surface &&
      t.pointerFocus != t.menuSurface)
    return -1;
  // Both points are in the window's units: a pointer at (130, 90) with the menu at (100, 50) is at
  // (30, 40) on the menu, which is row 1.
  return menuEntryAt(labels(), t.pointerAt.x - t.menuAt.x,
                     t.pointerAt.y - t.menuAt.y);
}

void menuPointerMoved() {
  Toolkit &t = toolkit();
  const int entry = entryUnderPointer();
  // Motion within a row costs no redraw.
  if (entry == t.menuHighlight) return;
  t.menuHighlight = entry;
  show();
}

// The menu is closed before the program's handler runs, so the handler finds none open. Off every
// entry it only closes.
void chooseUnderPointer() {
  Toolkit &t = toolkit();
  const int entry = entryUnderPointer();
  closeMenu();
  if (entry >= 0 && t.menuChosen != nullptr)
    t.menuChosen(t.menuEntries[entry].value);
}
