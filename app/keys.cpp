// SPDX-License-Identifier: MIT
#include <GLES/gl.h>
// GLES before GLUT: the toolkit header must not pull in desktop GL first.
#include <GL/glut.h>

#include <cstdlib>

#include "application.h"

namespace app {

void special(int key, int /*x*/, int /*y*/) {
  if (key == GLUT_KEY_UP) std::exit(0);
}

}  // namespace app
