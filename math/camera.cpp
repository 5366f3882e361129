// SPDX-License-Identifier: MIT
// Single-precision arithmetic in the order written: built with
// -ffp-contract=off so that no multiply-add is fused.
#include "camera.h"

#include <cmath>

#include "matrix.h"
#include "vector.h"

namespace {

// pi / 360 rounded to single precision (0x3C0EFA35): degrees of the full
// field of view to radians of half of it.
constexpr GLfloat kHalfAngleRadiansPerDegree = 0x1.1df46ap-7f;

}  // namespace

namespace math {

void perspective(GLfloat fovy, GLfloat aspect, GLfloat zNear, GLfloat zFar) {
  const GLfloat deltaZ = zFar - zNear;
  const GLfloat radians = fovy * kHalfAngleRadiansPerDegree;
  const GLfloat sine = static_cast<GLfloat>(std::sin(double{radians}));
  if (deltaZ == 0.0f || sine == 0.0f || aspect == 0.0f) return;
  const GLfloat cotangent =
      static_cast<GLfloat>(std::cos(double{radians}) / double{sine});

  Matrix m = identity();
  m[0] = cotangent / aspect;
  m[5] = cotangent;
  const GLfloat inv = 1.0f / deltaZ;
  m[10] = -((zNear + zFar) * inv);
  m[11] = -1.0f;
  m[14] = ((inv * zNear) * zFar) * -2.0f;
  m[15] = 0.0f;
  glMultMatrixf(m.data());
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

  Matrix m = identity();
  m[0] = side[0];
  m[4] = side[1];
  m[8] = side[2];
  m[1] = up[0];
  m[5] = up[1];
  m[9] = up[2];
  m[2] = -forward[0];
  m[6] = -forward[1];
  m[10] = -forward[2];
  glMultMatrixf(m.data());
  glTranslatef(-eyeX, -eyeY, -eyeZ);
}

}  // namespace math
