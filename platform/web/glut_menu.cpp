// SPDX-License-Identifier: MIT
// GLUT's pop-up menus: the program's side (menus, entries, callbacks);
// glut_menu.js draws them.
#include <GL/glut.h>
#include <emscripten/emscripten.h>

#include <vector>

#include "web_page.h"

namespace {

using MenuCallback = void (*)(int);

std::vector<MenuCallback> callbacks;  // menu n's at n - 1
int currentMenu = 0;

}  // namespace

extern "C" {

int glutCreateMenu(MenuCallback callback) {
  callbacks.push_back(callback);
  currentMenu = int(callbacks.size());
  lightingMenuCreate(currentMenu);
  return currentMenu;
}

void glutAddMenuEntry(const char *label, int value) {
  if (currentMenu) lightingMenuAddEntry(currentMenu, label, value);
}

void glutAttachMenu(int button) {
  if (currentMenu) lightingMenuAttach(currentMenu, button);
}

EMSCRIPTEN_KEEPALIVE void lightingMenuChosen(int menu, int value) {
  if (menu < 1 || menu > int(callbacks.size())) return;
  currentMenu = menu;
  callbacks[size_t(menu - 1)](value);
}

}  // extern "C"
