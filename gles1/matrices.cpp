// SPDX-License-Identifier: MIT
// The modelview and projection matrices: each call multiplies onto the
// right of the current mode's matrix, M := M * T.
#include "state.h"

using namespace gles1;

namespace {

math::Matrix *currentMatrix() {
  State &state = current();
  // Modelview can be the fallback because glMatrixMode lets no third mode in.
  return state.matrixMode == GL_PROJECTION ? &state.projection
                                           : &state.modelview;
}

// The newest factor stands nearest the vertex and so acts first: from the identity,
// glTranslatef(0, 0, -5) then glRotatef(30, 0, 1, 0) gives T * R, which turns a vertex about the
// origin and then moves it back by 5.
void multiplyCurrent(const math::Matrix &m) {
  math::Matrix *target = currentMatrix();
  *target = math::multiply(*target, m);
}

}  // namespace

extern "C" {

void glMatrixMode(GLenum mode) {
  if (mode != GL_MODELVIEW && mode != GL_PROJECTION)
    return fail(GL_INVALID_ENUM);
  current().matrixMode = mode;
}

void glLoadIdentity() { *currentMatrix() = math::identity(); }

// Overwrites the matrix instead of multiplying onto it. The 16 floats that m must hold are copied
// in order, with no transposing.
void glLoadMatrixf(const GLfloat *m) {
  math::Matrix &target = *currentMatrix();
  std::copy(m, m + 16, target.begin());
}

void glMultMatrixf(const GLfloat *m) {
  math::Matrix factor;
  std::copy(m, m + 16, factor.begin());
  multiplyCurrent(factor);
}

void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
  multiplyCurrent(math::rotation(angle, x, y, z));
}

void glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
  multiplyCurrent(math::translation(x, y, z));
}

void glScalef(GLfloat x, GLfloat y, GLfloat z) {
  multiplyCurrent(math::scaling(x, y, z));
}

}  // extern "C"
