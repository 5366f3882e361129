// SPDX-License-Identifier: MIT
// Single-precision arithmetic in the order written: built with
// -ffp-contract=off so that no multiply-add is fused.
#include "matrix.h"

#include <cmath>

namespace {

// pi / 360 rounded to single precision (0x3C0EFA35): degrees of the full
// field of view to radians of half of it.
constexpr GLfloat kHalfAngleRadiansPerDegree = 0x1.1df46ap-7f;

}  // namespace

void makeIdentity(GLfloat m[16]) {
  for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void perspective(GLfloat fovy, GLfloat aspect, GLfloat zNear, GLfloat zFar) {
  const GLfloat deltaZ = zFar - zNear;
  const GLfloat radians = fovy * kHalfAngleRadiansPerDegree;
  const GLfloat sine = static_cast<GLfloat>(std::sin(double{radians}));
  if (deltaZ == 0.0f || sine == 0.0f || aspect == 0.0f) return;
  const GLfloat cotangent =
      static_cast<GLfloat>(std::cos(double{radians}) / double{sine});

  GLfloat m[16];
  makeIdentity(m);
  m[0] = cotangent / aspect;
  m[5] = cotangent;
  const GLfloat inv = 1.0f / deltaZ;
  m[10] = -((zNear + zFar) * inv);
  m[11] = -1.0f;
  m[14] = ((inv * zNear) * zFar) * -2.0f;
  m[15] = 0.0f;
  glMultMatrixf(m);
}

void normalize(GLfloat v[3]) {
  const GLfloat squares = (v[0] * v[0] + v[1] * v[1]) + v[2] * v[2];
  const GLfloat r = static_cast<GLfloat>(std::sqrt(double{squares}));
  if (r == 0.0f) return;
  const GLfloat s = 1.0f / r;
  v[0] *= s;
  v[1] *= s;
  v[2] *= s;
}

void cross(const GLfloat a[3], const GLfloat b[3], GLfloat out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

void lookAt(GLfloat eyeX, GLfloat eyeY, GLfloat eyeZ, GLfloat centerX,
            GLfloat centerY, GLfloat centerZ, GLfloat upX, GLfloat upY,
            GLfloat upZ) {
  GLfloat forward[3] = {centerX - eyeX, centerY - eyeY, centerZ - eyeZ};
  GLfloat up[3] = {upX, upY, upZ};
  normalize(forward);
  GLfloat side[3];
  cross(forward, up, side);
  normalize(side);
  cross(side, forward, up);

  GLfloat m[16];
  makeIdentity(m);
  m[0] = side[0];
  m[4] = side[1];
  m[8] = side[2];
  m[1] = up[0];
  m[5] = up[1];
  m[9] = up[2];
  m[2] = -forward[0];
  m[6] = -forward[1];
  m[10] = -forward[2];
  glMultMatrixf(m);
  glTranslatef(-eyeX, -eyeY, -eyeZ);
}
