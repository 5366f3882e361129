// SPDX-License-Identifier: MIT
// 4x4 matrices in OpenGL's column-major order (row r, column c at 4c + r),
// in single precision as OpenGL ES 1.1 keeps them.
#pragma once

#include <array>

namespace math {

using Matrix = std::array<float, 16>;
using Matrix3 = std::array<float, 9>;

Matrix identity();

// a * b.
Matrix multiply(const Matrix &a, const Matrix &b);

// The matrices glRotatef (degrees about the axis, normalised), glTranslatef
// and glScalef multiply onto the current one. A zero axis gives the
// identity.
Matrix rotation(float degrees, float x, float y, float z);
Matrix translation(float x, float y, float z);
Matrix scaling(float x, float y, float z);

// m * (x, y, z, w).
std::array<float, 4> transform(const Matrix &m, const std::array<float, 4> &v);

// The inverse transpose of m's upper 3x3, which carries normals to eye
// space; its cofactors where m is singular.
Matrix3 normalMatrix(const Matrix &m);

}  // namespace math
