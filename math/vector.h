// SPDX-License-Identifier: MIT
// Vectors of 3 floats, in single precision and in the order written (the
// library is built without fused multiply-adds).
#pragma once

namespace math {

// Scales v to unit length; a vector of length 0 is left as it is.
void normalize(float v[3]);

// out := a x b.
void cross(const float a[3], const float b[3], float out[3]);

}  // namespace math
