// SPDX-License-Identifier: MIT
#include "matrix.h"

#include <cmath>
#include <numbers>

namespace math {

// Builds and combines matrices as plain values, without touching GL state. The builders start from
// identity and overwrite only the elements they need, so their bottom row stays 0, 0, 0, 1.
// Transforming by multiply(a, b) applies b first, then a.
Matrix identity() {
  Matrix m{};
  // Steps of 5 land on the diagonal: 0, 5, 10, 15.
  for (int i = 0; i < 16; i += 5) m[size_t(i)] = 1.0f;
  return m;
}

Matrix multiply(const Matrix &a, const Matrix &b) {
  Matrix product{};
  for (int column = 0; column < 4; ++column)
    for (int row = 0; row < 4; ++row) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k)
        sum += a[size_t(4 * k + row)] * b[size_t(4 * column + k)];
      product[size_t(4 * column + row)] = sum;
    }
  return product;
}

Matrix rotation(float degrees, float x, float y, float z) {
  const float length = std::sqrt(x * x + y * y + z * z);
  // Leaves before the divisions below, which a zero length would turn into NaN.
  if (length == 0.0f) return identity();
  x /= length;
  y /= length;
  z /= length;
  const double radians = double{degrees} * std::numbers::pi / 180.0;
  const float c = static_cast<float>(std::cos(radians));
  const float s = static_cast<float>(std::sin(radians));
  const float t = 1.0f - c;
  Matrix m = identity();
  // For 90 degrees about z, c is about 0 and s is 1, so m[1] = 1 and m[4] = -1: +x turns to +y.
  m[0] = x * x * t + c;
  m[1] = y * x * t + z * s;
  m[2] = x * z * t - y * s;
  m[4] = x * y * t - z * s;
  m[5] = y * y * t + c;
  m[6] = y * z * t + x * s;
  m[8] = x * z * t + y * s;
  m[9] = y * z * t - x * s;
  m[10] = z * z * t + c;
  return m;
}

Matrix translation(float x, float y, float z) {
  Matrix m = identity();
  m[12] = x;
  m[13] = y;
  m[14] = z;
  return m;
}

Matrix scaling(float x, float y, float z) {
  Matrix m = identity();
  m[0] = x;
  m[5] = y;
  m[10] = z;
  return m;
}

std::array<float, 4> transform(const Matrix &m, const std::array<float, 4> &v) {
  std::array<float, 4> out{};
  for (int row = 0; row < 4; ++row)
    for (int k = 0; k < 4; ++k)
      out[size_t(row)] += m[size_t(4 * k + row)] * v[size_t(k)];
  return out;
}

Matrix3 normalMatrix(const Matrix &m) {
  auto at = [&m](int row, int column) { return m[size_t(4 * column + row)]; };
  // cofactor(r, c) of the 3x3, stored column-major: it is det * inverse^T.
  Matrix3 n{};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) {
      // Taking the next two indices cyclically gives each cofactor its sign without a separate
      // factor: row 0, column 1 uses rows 1, 2 and columns 2, 0.
      const int r0 = (row + 1) % 3, r1 = (row + 2) % 3;
      const int c0 = (column + 1) % 3, c1 = (column + 2) % 3;
      n[size_t(3 * column + row)] =
          at(r0, c0) * at(r1, c1) - at(r0, c1) * at(r1, c0);
    }
  // Expansion along row 0, reusing its cofactors. For scaling(2, 1, 1) they are 1, 2, 2 on the
  // diagonal and det is 2, giving 0.5, 1, 1.
  const float det = at(0, 0) * n[0] + at(0, 1) * n[3] + at(0, 2) * n[6];
  if (det != 0.0f)
    for (float &value : n) value /= det;
  return n;
}

}  // namespace math
