// SPDX-License-Identifier: MIT
// The modelview and projection matrices: each call multiplies onto the
// right of the current mode's matrix, M := M * T.
#include "state.h"

using namespace fixed_function;

namespace {

Matrix *currentMatrix() {
  State &state = current();
  return state.matrixMode == GL_PROJECTION ? &state.projection
                                           : &state.modelview;
}

void multiplyCurrent(const Matrix &m) {
  Matrix *target = currentMatrix();
  *target = multiply(*target, m);
}

}  // namespace

extern "C" {

void glMatrixMode(GLenum mode) {
  if (mode != GL_MODELVIEW && mode != GL_PROJECTION)
    return fail(GL_INVALID_ENUM);
  current().matrixMode = mode;
}

void glLoadIdentity() { *currentMatrix() = identity(); }

void glLoadMatrixf(const GLfloat *m) {
  Matrix &target = *currentMatrix();
  std::copy(m, m + 16, target.begin());
}

void glMultMatrixf(const GLfloat *m) {
  Matrix factor;
  std::copy(m, m + 16, factor.begin());
  multiplyCurrent(factor);
}

void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
  multiplyCurrent(rotation(angle, x, y, z));
}

void glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
  multiplyCurrent(translation(x, y, z));
}

void glScalef(GLfloat x, GLfloat y, GLfloat z) {
  multiplyCurrent(scaling(x, y, z));
}

}  // extern "C"
