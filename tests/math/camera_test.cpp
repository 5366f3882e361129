// SPDX-License-Identifier: MIT
// The projection and viewing transforms, read back from a real context
// after they have multiplied themselves onto the current matrix.
#include "camera.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "gl_context_test.h"
#include "matrix.h"

namespace {

using math::lookAt;
using math::perspective;

using math::Matrix;

class CameraTest : public GlContextTest {
 protected:
  CameraTest() : GlContextTest(4, 4) {}

  void SetUp() override {
    GlContextTest::SetUp();
    if (!ready()) return;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }

  static Matrix current() {
    Matrix m;
    glGetFloatv(GL_MODELVIEW_MATRIX, m.data());
    return m;
  }

  static Matrix identityWith(
      std::initializer_list<std::pair<int, GLfloat>> set) {
    Matrix m = math::identity();
    for (auto [index, value] : set) m[size_t(index)] = value;
    return m;
  }

  static void expectNear(const Matrix &actual, const Matrix &expected,
                         float tolerance = 1e-5f) {
    for (size_t i = 0; i < 16; ++i)
      EXPECT_NEAR(actual[i], expected[i], tolerance) << "element " << i;
  }
};

TEST_F(CameraTest, PerspectiveOf45DegreesMatchesGluPerspective) {
  perspective(45.0f, 1.0f, 1.0f, 100.0f);
  expectNear(current(), identityWith({{0, 2.41421f},
                                      {5, 2.41421f},
                                      {10, -1.02020f},
                                      {11, -1.0f},
                                      {14, -2.02020f},
                                      {15, 0.0f}}));
}

TEST_F(CameraTest, PerspectiveDividesTheCotangentByTheAspect) {
  perspective(45.0f, 2.0f, 1.0f, 100.0f);
  EXPECT_NEAR(current()[0], 2.41421f / 2.0f, 1e-5f);
  EXPECT_NEAR(current()[5], 2.41421f, 1e-5f);
}

// M := M * P, not P * M: the translation already there stays in column 3
// and the projection's -1 in row 3 pulls it into column 2.
TEST_F(CameraTest, PerspectiveMultipliesOntoTheRightOfTheCurrentMatrix) {
  glTranslatef(1.0f, 2.0f, 3.0f);
  perspective(45.0f, 1.0f, 1.0f, 100.0f);
  const Matrix m = current();
  EXPECT_NEAR(m[8], -1.0f, 1e-5f);
  EXPECT_NEAR(m[9], -2.0f, 1e-5f);
  EXPECT_NEAR(m[10], -1.02020f - 3.0f, 1e-5f);
  EXPECT_NEAR(m[12], 0.0f, 1e-5f);
  EXPECT_NEAR(m[14], -2.02020f, 1e-5f);
}

struct DegenerateProjection {
  const char *name;
  friend void PrintTo(const DegenerateProjection &c, std::ostream *out) {
    *out << c.name;
  }
  GLfloat fovy, aspect, zNear, zFar;
};

class DegeneratePerspectiveTest
    : public CameraTest,
      public ::testing::WithParamInterface<DegenerateProjection> {};

TEST_P(DegeneratePerspectiveTest, LeavesTheCurrentMatrixUntouched) {
  glTranslatef(1.0f, 2.0f, 3.0f);
  glScalef(2.0f, 3.0f, 4.0f);
  const Matrix before = current();
  const DegenerateProjection &p = GetParam();
  perspective(p.fovy, p.aspect, p.zNear, p.zFar);
  EXPECT_EQ(current(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, DegeneratePerspectiveTest,
    ::testing::Values(DegenerateProjection{"NearEqualsFar", 45, 1, 5, 5},
                      DegenerateProjection{"NoFieldOfView", 0, 1, 1, 100},
                      DegenerateProjection{"ZeroAspect", 45, 0, 1, 100}),
    [](const auto &info) { return info.param.name; });

// Each value is what the documented single-precision order gives; the
// other obvious orders (cos/sin in float, 1/tan in double, -2nf/(f-n),
// -(n+f)/(f-n)) land one float away.
TEST_F(CameraTest, PerspectiveKeepsItsSinglePrecisionOrderOfOperations) {
  perspective(33.0f, 1.0f, 7.0f, 10.0f);
  Matrix m = current();
  EXPECT_EQ(m[5], 0x1.b01ee8p+1f);
  EXPECT_EQ(m[10], -0x1.6aaaacp+2f);
  EXPECT_EQ(m[14], -0x1.755558p+5f);

  glLoadIdentity();
  perspective(120.0f, 1.0f, 0.1f, 10.0f);
  m = current();
  EXPECT_EQ(m[5], 0x1.279a72p-1f);
  EXPECT_EQ(m[10], -0x1.052bf8p+0f);
  EXPECT_EQ(m[14], -0x1.9dbcc8p-3f);
}

TEST_F(CameraTest, LookAtFromThePositiveZAxisIsAPureTranslation) {
  lookAt(0, 0, 3, 0, 0, 0, 0, 1, 0);
  EXPECT_EQ(current(), identityWith({{14, -3.0f}}));
}

// Wherever the camera stands, the eye goes to the origin, the centre onto
// the negative z axis, and up into the upper half of the y-z plane.
TEST_F(CameraTest, LookAtPutsTheEyeAtTheOriginFacingTheCentre) {
  const GLfloat eye[3] = {1.0f, 2.0f, 3.0f}, center[3] = {-2.0f, 0.5f, 1.0f};
  lookAt(eye[0], eye[1], eye[2], center[0], center[1], center[2], 0, 1, 0);
  const Matrix m = current();
  auto transform = [&](const GLfloat p[3], int row) {
    return m[size_t(row)] * p[0] + m[size_t(4 + row)] * p[1] +
           m[size_t(8 + row)] * p[2] + m[size_t(12 + row)];
  };
  for (int row = 0; row < 3; ++row) EXPECT_NEAR(transform(eye, row), 0, 1e-5f);
  const float distance = std::sqrt(9.0f + 2.25f + 4.0f);
  EXPECT_NEAR(transform(center, 0), 0, 1e-5f);
  EXPECT_NEAR(transform(center, 1), 0, 1e-5f);
  EXPECT_NEAR(transform(center, 2), -distance, 1e-5f);
  const GLfloat above[3] = {eye[0], eye[1] + 1.0f, eye[2]};
  EXPECT_NEAR(transform(above, 0), 0, 1e-5f);
  EXPECT_GT(transform(above, 1), 0);
}

struct DegenerateCamera {
  const char *name;
  friend void PrintTo(const DegenerateCamera &c, std::ostream *out) {
    *out << c.name;
  }
  GLfloat eye[3], center[3], up[3];
};

class DegenerateLookAtTest
    : public CameraTest,
      public ::testing::WithParamInterface<DegenerateCamera> {};

// A zero-length direction is left zero, so the matrix gets zero rows and
// nothing divides by zero.
TEST_P(DegenerateLookAtTest, GivesZeroRowsWithoutFailing) {
  const DegenerateCamera &c = GetParam();
  lookAt(c.eye[0], c.eye[1], c.eye[2], c.center[0], c.center[1], c.center[2],
         c.up[0], c.up[1], c.up[2]);
  const Matrix m = current();
  for (GLfloat value : m) EXPECT_TRUE(std::isfinite(value));
  for (int column = 0; column < 3; ++column) {
    EXPECT_EQ(m[size_t(4 * column + 0)], 0.0f) << "side, column " << column;
    EXPECT_EQ(m[size_t(4 * column + 1)], 0.0f) << "up, column " << column;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, DegenerateLookAtTest,
    ::testing::Values(
        DegenerateCamera{"EyeOnTheCentre", {1, 2, 3}, {1, 2, 3}, {0, 1, 0}},
        DegenerateCamera{"UpAlongTheView", {0, 0, 3}, {0, 0, 0}, {0, 0, 1}}),
    [](const auto &info) { return info.param.name; });

}  // namespace
