// SPDX-License-Identifier: MIT
#include <cstdlib>

#include "application.h"

namespace app {

// Runs with the window's context current. The next idle pass redraws.
void menu(int value) {
  switch (value) {
    case MENU_QUIT:
      std::exit(0);
    case MENU_COLOR_MATERIAL:
      if (glIsEnabled(GL_COLOR_MATERIAL)) {
        glDisable(GL_COLOR_MATERIAL);
        // Colour material had replaced both with the face colours.
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, matAmbient);
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, matDiffuse);
      } else {
        glEnable(GL_COLOR_MATERIAL);
      }
      break;
    default:
      break;
  }
}

}  // namespace app
