// SPDX-License-Identifier: MIT
// Which of the toolkit's windows are its pop-up menus: remembered as the
// toolkit creates them (glut_window_class.cpp) and forgotten as it destroys
// them (glut_destroy_window.cpp).
#include <vector>

#include "toolkit_windows.h"

namespace {

// One window per menu the program builds: a handful at most. Never
// destroyed: freeglut destroys its menus from an exit handler, after the
// program's statics are gone.
std::vector<Window> &rememberedMenus() {
  static auto *windows = new std::vector<Window>;
  return *windows;
}

}  // namespace

void rememberMenuWindow(Window window) { rememberedMenus().push_back(window); }

void forgetMenuWindow(Window window) { std::erase(rememberedMenus(), window); }

bool isMenuWindow(Window window) {
  for (Window menu : rememberedMenus())
    if (menu == window) return true;
  return false;
}

std::span<const Window> menuWindows() { return rememberedMenus(); }
