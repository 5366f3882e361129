// SPDX-License-Identifier: MIT
#include "vector.h"

#include <cmath>

namespace math {

// Normalizes in place and forms cross products, summing squares in float but taking the root in
// double.
void normalize(float v[3]) {
  const float squares = (v[0] * v[0] + v[1] * v[1]) + v[2] * v[2];
  const float r = static_cast<float>(std::sqrt(double{squares}));
  if (r == 0.0f) return;
  const float s = 1.0f / r;
  v[0] *= s;
  v[1] *= s;
  v[2] *= s;
}

// out must not overlap a or b: its elements are written while both are still read.
void cross(const float a[3], const float b[3], float out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

}  // namespace math
