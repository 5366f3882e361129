/*
 * Drives the program as a user would, by pointer and screen: it judges a window by counting the
 * kinds of colour in a grab, and works the menu with clicks. Waiting on the picture keeps a test
 * from acting before the program has drawn.
 */
#include "program_driver.h"

#include "wait.h"

Look lookOf(const Image &image) {
  Look look;
  for (const Rgb &c : image.pixels) {
    // Counts the channels above zero: (200, 0, 0) is pure, (90, 100, 110) is grey because blue >
    // green > red, and (100, 100, 100) is other.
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

bool waitForColours(const X11Session &x, Window window) {
  return waitUntil([&] {
    const Look look = lookOf(x.grab(window));
    return look.pure > 1000 && look.grey == 0;
  });
}

Window openMenu(const X11Session &x, Window window) {
  const X11Session::Rect area = x.geometry(window);
  x.click(area.x + area.width / 2, area.y + area.height / 2);
  const Window menu = x.waitForWindow(kMenuTitle);
  if (menu == None) return None;
  // Painted in its neutral colours, over the cube's.
  const X11Session::Rect menuArea = x.geometry(menu);
  int step = 0;
  waitUntil([&] {
    // Moves between two neighbouring pixels, so that each try is a real motion inside the menu.
    x.movePointer(menuArea.x + 10 + step++ % 2, menuArea.y + 10);
    const Image image = x.grab(menu);
    return lookOf(image).other > int(image.pixels.size()) / 2;
  });
  return menu;
}

void chooseEntry(const X11Session &x, Window menu, int index, int count) {
  const X11Session::Rect area = x.geometry(menu);
  // Aims at the middle of the entry: index 1 of 4 in a menu 80 high gives 80 * 3 / 8 = 30, halfway
  // down the second 20-pixel entry.
  x.click(area.x + area.width / 2,
          area.y + area.height * (2 * index + 1) / (2 * count));
  waitUntil([&] { return !x.isViewable(menu); });
}

bool chooseColorMaterial(const X11Session &x, Window window) {
  const Window menu = openMenu(x, window);
  if (menu == None) return false;
  chooseEntry(x, menu, 0);
  return true;
}
