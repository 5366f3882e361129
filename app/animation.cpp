// SPDX-License-Identifier: MIT
#include <GLES/gl.h>
// GLES before GLUT: the toolkit header must not pull in desktop GL first.
#include <GL/glut.h>

#include "application.h"

namespace app {

// One step per idle pass, however long the pass took; the angles grow
// without wrapping.
void idle() {
  rotX += 2.0f;
  rotY += 3.0f;
  glutPostRedisplay();
}

}  // namespace app
