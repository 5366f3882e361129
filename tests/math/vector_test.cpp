// SPDX-License-Identifier: MIT
// The vector routines, which need no GL.
#include "vector.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using math::cross;
using math::normalize;

struct NormalizeCase {
  const char *name;
  friend void PrintTo(const NormalizeCase &c, std::ostream *out) {
    *out << c.name;
  }
  float in[3], out[3];
};

class NormalizeTest : public ::testing::TestWithParam<NormalizeCase> {};

// Exact results: the scale is 1/r, multiplied in (not a division by r), and
// the squares are summed x, y, then z.
TEST_P(NormalizeTest, GivesTheSinglePrecisionResult) {
  const NormalizeCase &c = GetParam();
  float v[3] = {c.in[0], c.in[1], c.in[2]};
  normalize(v);
  EXPECT_EQ(v[0], c.out[0]);
  EXPECT_EQ(v[1], c.out[1]);
  EXPECT_EQ(v[2], c.out[2]);
}

INSTANTIATE_TEST_SUITE_P(
    Vectors, NormalizeTest,
    ::testing::Values(
        NormalizeCase{"ZeroStaysZero", {0, 0, 0}, {0, 0, 0}},
        NormalizeCase{"UnitStaysUnit", {0, -1, 0}, {0, -1, 0}},
        NormalizeCase{"ScaleIsMultipliedIn",
                      {3, 4, 12},
                      {0x1.d89d8cp-3f, 0x1.3b13b2p-2f, 0x1.d89d8cp-1f}},
        NormalizeCase{"SquaresSummedInOrder",
                      {0.7f, 0.3f, 0.9f},
                      {0x1.2ffdaep-1f, 0x1.04904cp-2f, 0x1.86d872p-1f}}),
    [](const auto &info) { return info.param.name; });

TEST(CrossTest, FollowsTheRightHandRule) {
  const float x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
  float out[3];
  cross(x, y, out);
  EXPECT_EQ((std::array{out[0], out[1], out[2]}), (std::array{0.f, 0.f, 1.f}));
  cross(z, y, out);
  EXPECT_EQ((std::array{out[0], out[1], out[2]}), (std::array{-1.f, 0.f, 0.f}));
}

}  // namespace
