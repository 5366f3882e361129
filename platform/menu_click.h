// SPDX-License-Identifier: MIT
// When a release is its press's click, on every desktop backend's menu
// (x11/glut_menu_buttons.cpp, wayland/menu_buttons.cpp): the pointer has
// stayed within GTK's default drag threshold, which tells a click from a
// drag on the desktops the program runs on and is wide enough for a tap's
// wobble on a touch screen. Past it, the release ends a drag.
#pragma once

#include <cmath>

inline constexpr double kDragThreshold = 8;

inline bool isDrag(double fromX, double fromY, double toX, double toY) {
  return std::abs(toX - fromX) > kDragThreshold ||
         std::abs(toY - fromY) > kDragThreshold;
}
