// SPDX-License-Identifier: MIT
// Lets the toolkit's pop-up menu choose by press, drag and release wherever
// the program's window is on the screen, and close when such a drag ends
// away from it, as desktop menus do.
//
// The press that opens a menu grabs the pointer for the program's window,
// so the drag's release comes to that window, not to the menu under the
// pointer, and freeglut takes the point of a button event on the window,
// while its menu is open, for one on the screen: off by the window's
// position. While a menu is open:
// - a release goes to the menu under the pointer, at the menu's own
//   coordinates, as it would have come had the menu held the pointer, and
//   freeglut chooses the entry there (or nothing, on the border);
// - a drag that ends off every menu becomes a press off it, the only thing
//   on which freeglut closes a menu;
// - a release within a few pixels of its press is the click that opened
//   the menu (its corner is at the pointer, where a wobble finds the first
//   entry): freeglut sees it as motion only, and the menu stays open for
//   the second click;
// - a press goes to the menu under its point (under Weston the window can
//   get such a press just after the menu opens), or else lands where
//   freeglut takes it for a point off the menu: freeglut closes the menu
//   and opens it again at the pointer, as it does at (0, 0).
//
// freeglut reads its events with XPending and XNextEvent and maps the menu
// only after the events at hand: a release that came with its press (a
// quick tap) would be read before the menu is on the server. The batch
// ends at a press, so the menu is mapped first.
//
// Stands in for XNextEvent and XPending (x11_calls.h).
#include <optional>
#include <utility>
#include <vector>

#include "platform/menu_click.h"
#include "toolkit_windows.h"
#include "x11_calls.h"

namespace {

struct Point {
  int x, y;
};

struct OpenMenu {
  Window window;
  int x, y, width, height;  // inside the border, on the root window

  bool contains(Point p) const {
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }
};

// Where the last press on one of the program's own windows was, on the
// root window.
std::optional<Point> &lastPress() {
  static std::optional<Point> press;
  return press;
}

// Whether freeglut has just read a press on one of the program's own
// windows, which may have opened a menu.
bool &pressJustRead() {
  static bool read = false;
  return read;
}

// The menus on the screen now: the server's word, which has every map and
// unmap freeglut asked for before reading this event.
std::vector<OpenMenu> openMenus(Display *display) {
  std::vector<OpenMenu> open;
  for (Window menu : menuWindows()) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, menu, &attributes) ||
        attributes.map_state != IsViewable)
      continue;
    // A menu's parent is the root window: override-redirect, never framed.
    open.push_back({menu, attributes.x + attributes.border_width,
                    attributes.y + attributes.border_width, attributes.width,
                    attributes.height});
  }
  return open;
}

const OpenMenu *menuAt(const std::vector<OpenMenu> &open, Point point) {
  const OpenMenu *found = nullptr;
  for (const OpenMenu &menu : open)
    if (menu.contains(point)) found = &menu;
  return found;
}

// Gives a button event to a menu, at the menu's own coordinates.
void giveTo(const OpenMenu &menu, XButtonEvent &button, Point at) {
  button.window = menu.window;
  button.subwindow = None;
  button.x = at.x - menu.x;
  button.y = at.y - menu.y;
}

// For a press on one of the program's windows other than a menu.
void pressWithMenuOpen(Display *display, XButtonEvent &press) {
  const std::vector<OpenMenu> open = openMenus(display);
  if (open.empty()) return;
  const Point point{press.x_root, press.y_root};
  if (const OpenMenu *menu = menuAt(open, point)) {
    giveTo(*menu, press, point);  // as X gives it when the menu is on top
    return;
  }
  // The window's corner (1, 1) is in the window, where a press opens its
  // menu (at the pointer, which freeglut asks the server for), and freeglut
  // takes it for a point off the menu, whose corner on the screen is at or
  // right of and below (0, 0).
  press.x = 1;
  press.y = 1;
}

// For a release on one of the program's windows other than a menu.
void releaseWithMenuOpen(Display *display, XEvent &event) {
  const std::vector<OpenMenu> open = openMenus(display);
  if (open.empty()) return;
  XButtonEvent &release = event.xbutton;
  const Point point{release.x_root, release.y_root};
  if (lastPress() &&
      !isDrag(lastPress()->x, lastPress()->y, point.x, point.y)) {
    // The click that opened the menu, whose corner is at the pointer: a
    // wobble would put it on the first entry. freeglut sees only where the
    // pointer went (its motion handler reads the root point), so the menu
    // stays open with the entry under the pointer lit.
    XMotionEvent &motion = event.xmotion;
    motion.type = MotionNotify;
    motion.is_hint = NotifyNormal;
    return;
  }
  if (const OpenMenu *menu = menuAt(open, point)) {
    giveTo(*menu, release, point);
    return;
  }
  // A press off the menu's entries closes the menu, and one on a menu's
  // window opens none.
  giveTo(open.front(), release, {open.front().x - 1, open.front().y - 1});
  release.type = ButtonPress;
}

}  // namespace

extern "C" int XNextEvent(Display *display, XEvent *event) {
  static const auto nextEvent = x11Call<decltype(&XNextEvent)>("XNextEvent");
  const int status = nextEvent(display, event);
  if (event->type != ButtonPress && event->type != ButtonRelease) return status;
  XButtonEvent &button = event->xbutton;
  if (isMenuWindow(button.window)) return status;
  if (event->type == ButtonPress) {
    lastPress() = Point{button.x_root, button.y_root};
    pressJustRead() = true;
    pressWithMenuOpen(display, button);
  } else {
    releaseWithMenuOpen(display, *event);
  }
  return status;
}

// Says "nothing pending" once after a press, so that freeglut maps the
// menu the press opened before it reads what came after it. The next call
// tells the truth: freeglut's wait for events asks again before it sleeps.
extern "C" int XPending(Display *display) {
  static const auto pending = x11Call<decltype(&XPending)>("XPending");
  if (std::exchange(pressJustRead(), false)) return 0;
  return pending(display);
}
