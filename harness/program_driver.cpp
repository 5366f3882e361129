// SPDX-License-Identifier: MIT
#include "program_driver.h"

#include "wait.h"

Look lookOf(const Image &image) {
  Look look;
  for (const Rgb &c : image.pixels) {
    const int lit = (c.r > 0) + (c.g > 0) + (c.b > 0);
    if (lit == 0)
      ++look.black;
    else if (lit == 1)
      ++look.pure;
    else if (lit == 3 && c.b > c.g && c.g > c.r)
      ++look.grey;
    else
      ++look.other;
  }
  return look;
}

bool waitForGrey(const X11Session &x, Window window) {
  return waitUntil([&] {
    const Look look = lookOf(x.grab(window));
    return look.grey > 1000 && look.pure == 0;
  });
}

bool waitForColors(const X11Session &x, Window window) {
  return waitUntil([&] {
    const Look look = lookOf(x.grab(window));
    return look.pure > 1000 && look.grey == 0;
  });
}

Failure openMenu(const X11Session &x, Window window, Window &menu) {
  const X11Session::Rect area = x.geometry(window);
  x.click(area.x + area.width / 2, area.y + area.height / 2);
  menu = x.waitForWindow(kMenuTitle);
  if (menu == None) return "no menu window appeared after the click";
  // Its neutral colours cover most of it, over the cube's.
  const bool painted = waitUntil([&] {
    const Image image = x.grab(menu);
    return lookOf(image).other > int(image.pixels.size()) / 2;
  });
  return painted ? "" : "the menu opened but was not painted";
}

namespace {

// freeglut paints the entry under the pointer on white, the rest on grey;
// on Windows, on dark blue (0.15, 0.15, 0.45), the rest on light grey.
bool entryLit(const Image &menu, int index, int count) {
  constexpr Rgb kLit[] = {{255, 255, 255}, {38, 38, 115}};
  const int top = menu.height * index / count,
            bottom = top + menu.height / count;
  for (const Rgb &lit : kLit) {
    int matching = 0, all = 0;
    for (int y = top + (bottom - top) / 4; y < bottom - (bottom - top) / 4; ++y)
      for (int x = 0; x < menu.width; ++x, ++all)
        matching += near(menu.at(x, y), lit, 8);
    if (matching > all / 2) return true;
  }
  return false;
}

}  // namespace

std::pair<int, int> entryMiddle(const X11Session::Rect &menu, int index,
                                int count) {
  return {menu.x + menu.width / 2,
          menu.y + menu.height * (2 * index + 1) / (2 * count)};
}

Failure waitForEntryLit(const X11Session &x, Window menu, int index,
                        int count) {
  const bool lit =
      waitUntil([&] { return entryLit(x.grab(menu), index, count); });
  return lit ? "" : "the entry under the pointer was not lit";
}

Failure chooseEntry(const X11Session &x, Window menu, int index, int count) {
  const auto [entryX, entryY] = entryMiddle(x.geometry(menu), index, count);
  // A hand clicks once it sees the entry under it lit: under a compositor
  // a menu just shown takes the pointer only once the compositor shows it.
  x.movePointer(entryX, entryY);
  if (Failure failure = waitForEntryLit(x, menu, index, count);
      !failure.empty())
    return failure;
  x.click(entryX, entryY);
  const bool closed = waitUntil([&] { return !x.isViewable(menu); });
  return closed ? "" : "the menu stayed open after a click on an entry";
}

Failure chooseColorMaterial(const X11Session &x, Window window) {
  Window menu = None;
  if (Failure failure = openMenu(x, window, menu); !failure.empty())
    return failure;
  return chooseEntry(x, menu, 0);
}
