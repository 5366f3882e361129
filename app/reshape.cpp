// SPDX-License-Identifier: MIT
#include <GLES/gl.h>

#include "application.h"
#include "camera.h"

namespace app {

// The projection is rebuilt from the identity on every size; the toolkit
// calls this before the first display, so a projection always exists.
void reshape(int width, int height) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glViewport(0, 0, width, height);
  math::perspective(45.0f,
                    static_cast<GLfloat>(width) / static_cast<GLfloat>(height),
                    1.0f, 100.0f);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

}  // namespace app
