// SPDX-License-Identifier: MIT
// The program's grey cube on a native desktop's output, told from the
// desktop's own pixels: the whole output is read, and a desktop may draw
// in the cube's hues (mutter's backdrop is blue > green > red too, but
// darker), so the cube is an area of bright pixels of its look.
#pragma once

#include <algorithm>
#include <vector>

#include "image.h"
#include "program_driver.h"
#include "x11_session.h"

// The grey cube's pixels: every channel lit, blue > green > red, and
// brighter than the compositors' own blue-grey (sway's title bar, 119;
// mutter's backdrop, 124 at most).
inline bool isGreyCube(Rgb pixel) {
  return pixel.r > 0 && pixel.b > pixel.g && pixel.g > pixel.r && pixel.b > 140;
}

// Such a pixel in an area of them, not in a thin line of the same colour
// (sway's window border).
inline bool isInGreyCube(const Image &image, int x, int y) {
  constexpr int kReach = 4;
  return x + kReach < image.width && y + kReach < image.height &&
         isGreyCube(image.at(x, y)) && isGreyCube(image.at(x + kReach, y)) &&
         isGreyCube(image.at(x, y + kReach)) &&
         isGreyCube(image.at(x + kReach, y + kReach));
}

// Where the grey cube is, within `area` of the image: the rows and
// columns with a run of its pixels (a title's anti-aliased letters have
// few). Empty (no width) where there is none.
inline X11Session::Rect drawnPart(const Image &image,
                                  const X11Session::Rect &area) {
  constexpr int kRun = 20;
  const int x0 = std::max(area.x, 0), y0 = std::max(area.y, 0);
  const int x1 = std::min(area.x + area.width, image.width);
  const int y1 = std::min(area.y + area.height, image.height);
  std::vector<int> inRow(image.height), inColumn(image.width);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (isInGreyCube(image, x, y)) {
        ++inRow[y];
        ++inColumn[x];
      }
  int left = image.width, right = -1, top = image.height, bottom = -1;
  for (int y = y0; y < y1; ++y)
    if (inRow[y] >= kRun) top = std::min(top, y), bottom = std::max(bottom, y);
  for (int x = x0; x < x1; ++x)
    if (inColumn[x] >= kRun)
      left = std::min(left, x), right = std::max(right, x);
  if (right < left || bottom < top) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

// Whether the output shows the grey cube, and no colour material: the
// cube's part of it, in `cube`.
inline bool showsGreyCube(const Image &image, X11Session::Rect &cube) {
  cube = drawnPart(image, {0, 0, image.width, image.height});
  return cube.width > 0 && lookOf(image).pure == 0;
}
