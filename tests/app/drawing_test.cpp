// The scene drawn into a genuine OpenGL ES-CM 1.1 context (EGL pbuffer) and
// read back. The toolkit's buffer swap is a counting stand-in.
#include <gtest/gtest.h>

#include <array>

#include "lighting.h"
#include "support/egl_context.h"
#include "support/toolkit_double.h"

namespace {

constexpr int kSize = 64;

// The OpenGL ES lighting equation for light 0 straight on a face (N.L = 1):
//   global ambient (0.2, 0.2, 0.2) * material ambient
//   + light ambient * material ambient + light diffuse * material diffuse,
// clamped to 1; the default specular material is black.
// Grey material 0.6: R 0.12 + 0.12 + 0.12 = 0.36, G 0.12 + 0.18 + 0.18 =
// 0.48, B 0.12 + 0.36 + 0.36 = 0.84; times 255.
constexpr Rgb kLitGrey{92, 122, 214};
// Colour material (ambient and diffuse from the face colour):
// red 0.2 + 0.2 + 0.2 = 0.6, green 0.2 + 0.3 + 0.3 = 0.8, blue 1.4 -> 1.
constexpr Rgb kLitRed{153, 0, 0};
constexpr Rgb kLitGreen{0, 204, 0};
constexpr Rgb kLitBlue{0, 0, 255};
constexpr Rgb kBlack{0, 0, 0};

// A face at z = 0.5, 2.5 from the eye, spans 0.5 * cot(22.5 deg) / 2.5 of
// the half-width: 15.45 of 32 pixels, so pixels 17 to 46 are covered.
// The face on the far side (3.5 away) would cover only 22 to 41.
constexpr int kNearFaceFirst = 17, kNearFaceLast = 46;

class DrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(context_.error(), "");
    app::rotX = 0.0f;
    app::rotY = 0.0f;
    app::initScene();
    app::reshape(kSize, kSize);
  }

  Image draw() {
    app::display();
    return context_.read();
  }

  static void expectCentredSquare(const Image &image, Rgb colour) {
    const int middle = kSize / 2;
    EXPECT_PRED3(near, image.at(middle, middle), colour, 2)
        << image.at(middle, middle);
    for (int edge : {kNearFaceFirst, kNearFaceLast}) {
      EXPECT_PRED3(near, image.at(edge, middle), colour, 2) << "x " << edge;
      EXPECT_PRED3(near, image.at(middle, edge), colour, 2) << "y " << edge;
    }
    for (int outside : {kNearFaceFirst - 1, kNearFaceLast + 1}) {
      EXPECT_EQ(image.at(outside, middle), kBlack) << "x " << outside;
      EXPECT_EQ(image.at(middle, outside), kBlack) << "y " << outside;
    }
    EXPECT_EQ(image.at(0, 0), kBlack);
  }

 private:
  EglContext context_{kSize, kSize};
};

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

  glGetIntegerv(GL_DEPTH_FUNC, &value);
  EXPECT_EQ(value, GL_LEQUAL);
  glGetIntegerv(GL_CULL_FACE_MODE, &value);
  EXPECT_EQ(value, GL_BACK);
  glGetIntegerv(GL_FRONT_FACE, &value);
  EXPECT_EQ(value, GL_CCW);
  glGetIntegerv(GL_SHADE_MODEL, &value);
  EXPECT_EQ(value, GL_SMOOTH);

  using Rgba = std::array<GLfloat, 4>;
  Rgba rgba;
  glGetFloatv(GL_COLOR_CLEAR_VALUE, rgba.data());
  EXPECT_EQ(rgba, (Rgba{0, 0, 0, 0}));
  GLfloat depth = 0;
  glGetFloatv(GL_DEPTH_CLEAR_VALUE, &depth);
  EXPECT_EQ(depth, 1.0f);

  const Rgba grey{0.6f, 0.6f, 0.6f, 1.0f}, bluish{0.2f, 0.3f, 0.6f, 1.0f};
  for (GLenum face : {GL_FRONT, GL_BACK}) {
    glGetMaterialfv(face, GL_AMBIENT, rgba.data());
    EXPECT_EQ(rgba, grey);
    glGetMaterialfv(face, GL_DIFFUSE, rgba.data());
    EXPECT_EQ(rgba, grey);
  }
  glGetLightfv(GL_LIGHT0, GL_AMBIENT, rgba.data());
  EXPECT_EQ(rgba, bluish);
  glGetLightfv(GL_LIGHT0, GL_DIFFUSE, rgba.data());
  EXPECT_EQ(rgba, bluish);
  glGetLightfv(GL_LIGHT0, GL_POSITION, rgba.data());
  EXPECT_EQ(rgba, (Rgba{0, 0, 1, 0}));
}

TEST_F(DrawingTest, FrontViewIsACentredSquareInTheLitGreyMaterial) {
  expectCentredSquare(draw(), kLitGrey);
}

struct Pose {
  const char *name;
  friend void PrintTo(const Pose &c, std::ostream *out) { *out << c.name; }
  GLfloat rotX, rotY;
  Rgb colour;  // of the face that turns to the camera, with colour material
};

class PoseTest : public DrawingTest,
                 public ::testing::WithParamInterface<Pose> {};

// Colour material shows which face is seen; the square's size shows that
// it is the face nearest the camera, wound to survive culling.
TEST_P(PoseTest, ShowsTheFaceTurnedToTheCamera) {
  glEnable(GL_COLOR_MATERIAL);
  app::rotX = GetParam().rotX;
  app::rotY = GetParam().rotY;
  expectCentredSquare(draw(), GetParam().colour);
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

using Matrix = std::array<GLfloat, 16>;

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
