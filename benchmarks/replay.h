// SPDX-License-Identifier: MIT
// The program's OpenGL ES work with every argument worked out in advance:
// the same calls in the same order as initScene, reshape and display, so
// that measuring against it leaves only the program's own work.
#pragma once

#include <GLES/gl.h>

namespace replay {

void initScene();
void reshape(int width, int height);
// Everything display does up to the buffer swap.
void frame(GLfloat rotX, GLfloat rotY);

}  // namespace replay
