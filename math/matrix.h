// SPDX-License-Identifier: MIT
// Projection and viewing transforms for OpenGL ES 1.x, which has no GLU.
//
// Matrices are 16 floats in OpenGL's column-major order (row r, column c at
// index 4c + r); vectors are 3 floats. perspective and lookAt follow
// gluPerspective and gluLookAt of GLU 1.3 in single precision: each
// multiplies its matrix onto the right of the current matrix of the current
// matrix mode (glMultMatrixf), M := M * P.
#pragma once

#include <GLES/gl.h>

void makeIdentity(GLfloat m[16]);

// fovy: full vertical field of view in degrees; aspect: width / height.
// Leaves the current matrix untouched when zFar == zNear, when the sine of
// half the field of view is 0, or when aspect is 0.
void perspective(GLfloat fovy, GLfloat aspect, GLfloat zNear, GLfloat zFar);

// Scales v to unit length; a vector of length 0 is left as it is.
void normalize(GLfloat v[3]);

// out := a x b.
void cross(const GLfloat a[3], const GLfloat b[3], GLfloat out[3]);

// A camera at eye looking at center, with up giving the vertical; then a
// translation by -eye (glTranslatef).
void lookAt(GLfloat eyeX, GLfloat eyeY, GLfloat eyeZ, GLfloat centerX,
            GLfloat centerY, GLfloat centerZ, GLfloat upX, GLfloat upY,
            GLfloat upZ);
