// SPDX-License-Identifier: MIT
// The scene drawn into a headless context (EGL pbuffer: OpenGL ES-CM 1.1,
// desktop, or the OpenGL ES 1.1 layer over OpenGL ES 2) and read back. The
// toolkit's buffer swap is a counting stand-in.
#include <gtest/gtest.h>

#include <array>

#include "matrix.h"
#include "scene_fixture.h"

namespace {

using DrawingTest = SceneTest;

// What the pictures cannot tell apart: the capabilities and arrays on and
// off, and the vertex array the cube is drawn from. The values start-up
// sets (light, material, depth, culling) show in the pictures below.
TEST_F(DrawingTest, StartUpSetsLightingDepthCullingAndTheCubeArray) {
  for (GLenum on : {GL_LIGHTING, GL_LIGHT0, GL_DEPTH_TEST, GL_CULL_FACE})
    EXPECT_TRUE(glIsEnabled(on)) << std::hex << on;
  for (GLenum off : {GL_COLOR_MATERIAL, GL_NORMAL_ARRAY, GL_COLOR_ARRAY,
                     GL_TEXTURE_COORD_ARRAY, GL_BLEND, GL_NORMALIZE})
    EXPECT_FALSE(glIsEnabled(off)) << std::hex << off;
  EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));

  void *pointer = nullptr;
  glGetPointerv(GL_VERTEX_ARRAY_POINTER, &pointer);
  EXPECT_EQ(pointer, app::cubeVertices);
  GLint value = 0;
  glGetIntegerv(GL_VERTEX_ARRAY_SIZE, &value);
  EXPECT_EQ(value, 3);
  glGetIntegerv(GL_VERTEX_ARRAY_TYPE, &value);
  EXPECT_EQ(value, GL_FLOAT);
  glGetIntegerv(GL_VERTEX_ARRAY_STRIDE, &value);
  EXPECT_EQ(value, 0);
}

TEST_F(DrawingTest, FrontViewIsACentredSquareInTheLitGreyMaterial) {
  expectCentredSquare(draw(), kLitGrey);
}

struct Pose {
  const char *name;
  friend void PrintTo(const Pose &c, std::ostream *out) { *out << c.name; }
  GLfloat rotX, rotY;
  Rgb color;  // of the face that turns to the camera, with colour material
};

class PoseTest : public SceneTest,
                 public ::testing::WithParamInterface<Pose> {};

// Colour material shows which face is seen; the square's size shows that
// it is the face nearest the camera, wound to survive culling.
TEST_P(PoseTest, ShowsTheFaceTurnedToTheCamera) {
  glEnable(GL_COLOR_MATERIAL);
  app::rotX = GetParam().rotX;
  app::rotY = GetParam().rotY;
  expectCentredSquare(draw(), GetParam().color);
}

INSTANTIATE_TEST_SUITE_P(Faces, PoseTest,
                         ::testing::Values(Pose{"Front", 0, 0, kLitRed},
                                           Pose{"Left", 0, 90, kLitGreen},
                                           Pose{"Back", 0, 180, kLitRed},
                                           Pose{"Right", 0, -90, kLitGreen},
                                           Pose{"Top", 90, 0, kLitBlue},
                                           Pose{"Bottom", -90, 0, kLitBlue}),
                         [](const auto &info) { return info.param.name; });

TEST_F(DrawingTest, RedrawingTheSamePoseGivesTheSameImage) {
  app::rotX = 30.0f;
  app::rotY = 40.0f;
  const int swaps = toolkitCalls.swapBuffers;
  const Image first = draw();
  const Image second = draw();
  EXPECT_EQ(first, second);
  EXPECT_NE(first.at(kSize / 2, kSize / 2), kBlack);
  EXPECT_EQ(toolkitCalls.swapBuffers, swaps + 2);
}

using math::Matrix;

Matrix projection() {
  Matrix m;
  glGetFloatv(GL_PROJECTION_MATRIX, m.data());
  return m;
}

TEST_F(DrawingTest, ReshapeRebuildsTheProjectionForTheNewSize) {
  app::reshape(128, 64);
  app::reshape(96, 48);
  const Matrix m = projection();
  EXPECT_NEAR(m[0], 2.41421f / 2.0f, 1e-5f);
  EXPECT_NEAR(m[5], 2.41421f, 1e-5f);
  EXPECT_NEAR(m[10], -1.02020f, 1e-5f);
  EXPECT_NEAR(m[14], -2.02020f, 1e-5f);

  std::array<GLint, 4> viewport;
  glGetIntegerv(GL_VIEWPORT, viewport.data());
  EXPECT_EQ(viewport, (std::array<GLint, 4>{0, 0, 96, 48}));
  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_MODELVIEW);
}

TEST_F(DrawingTest, ZeroWidthLeavesTheProjectionTheIdentity) {
  app::reshape(0, kSize);
  Matrix identity{};
  for (int i = 0; i < 16; i += 5) identity[size_t(i)] = 1.0f;
  EXPECT_EQ(projection(), identity);
}

}  // namespace
