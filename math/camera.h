// SPDX-License-Identifier: MIT
// Projection and viewing transforms for OpenGL ES 1.x, which has no GLU.
//
// perspective and lookAt follow gluPerspective and gluLookAt of GLU 1.3 in
// single precision: each multiplies its matrix onto the right of the
// current matrix of the current matrix mode (glMultMatrixf), M := M * P.
#pragma once

#include <GLES/gl.h>

namespace math {

// fovy: full vertical field of view in degrees; aspect: width / height.
// Leaves the current matrix untouched when zFar == zNear, when the sine of
// half the field of view is 0, or when aspect is 0.
void perspective(GLfloat fovy, GLfloat aspect, GLfloat zNear, GLfloat zFar);

// A camera at eye looking at center, with up giving the vertical; then a
// translation by -eye (glTranslatef).
void lookAt(GLfloat eyeX, GLfloat eyeY, GLfloat eyeZ, GLfloat centerX,
            GLfloat centerY, GLfloat centerZ, GLfloat upX, GLfloat upY,
            GLfloat upZ);

}  // namespace math
