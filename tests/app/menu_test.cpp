// SPDX-License-Identifier: MIT
// The "Color Material" entry in a headless context (each kind the suite
// runs on): the state it toggles, the material it restores and the pixels
// that follow.
#include <array>

#include "scene_fixture.h"

namespace {

using Rgba = std::array<GLfloat, 4>;

Rgba material(GLenum face, GLenum parameter) {
  Rgba value;
  glGetMaterialfv(face, parameter, value.data());
  return value;
}

class ColorMaterialTest : public SceneTest {
 protected:
  Image drawAt(GLfloat x, GLfloat y) {
    app::rotX = x;
    app::rotY = y;
    return draw();
  }
};

TEST_F(ColorMaterialTest, FirstChoiceShowsTheFaceColorsUnderTheSameLight) {
  app::menu(app::MENU_COLOR_MATERIAL);
  EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
  expectCentredSquare(drawAt(0, 0), kLitRed);
  expectCentredSquare(drawAt(0, 90), kLitGreen);
  expectCentredSquare(drawAt(90, 0), kLitBlue);
  // The last colour a frame sets (the blue pair's) has become the material.
  const Rgba blue{0, 0, 1, 1};
  EXPECT_EQ(material(GL_FRONT, GL_AMBIENT), blue);
  EXPECT_EQ(material(GL_BACK, GL_DIFFUSE), blue);
}

// Back to the grey of start-up, not to the last face colour.
TEST_F(ColorMaterialTest, SecondChoiceRestoresTheGreyMaterial) {
  const Image grey = drawAt(30, 40);
  app::menu(app::MENU_COLOR_MATERIAL);
  const Image colored = drawAt(30, 40);
  app::menu(app::MENU_COLOR_MATERIAL);
  EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));
  const Rgba matGrey{0.6f, 0.6f, 0.6f, 1.0f};
  for (GLenum face : {GL_FRONT, GL_BACK})
    for (GLenum parameter : {GL_AMBIENT, GL_DIFFUSE})
      EXPECT_EQ(material(face, parameter), matGrey);
  EXPECT_NE(colored, grey);
  EXPECT_EQ(drawAt(30, 40), grey);
  expectCentredSquare(drawAt(0, 0), kLitGrey);
}

TEST_F(ColorMaterialTest, ChoosingPostsNoRedisplay) {
  const int requests = toolkitCalls.postRedisplay;
  app::menu(app::MENU_COLOR_MATERIAL);
  app::menu(app::MENU_COLOR_MATERIAL);
  EXPECT_EQ(toolkitCalls.postRedisplay, requests);
}

class UnknownEntryTest : public ColorMaterialTest,
                         public ::testing::WithParamInterface<bool> {};

TEST_P(UnknownEntryTest, ChangesNothing) {
  const bool colorMaterial = GetParam();
  if (colorMaterial) app::menu(app::MENU_COLOR_MATERIAL);
  const Image before = drawAt(30, 40);
  const Rgba ambient = material(GL_FRONT, GL_AMBIENT);
  for (int value : {0, 3, -1, 42}) app::menu(value);
  EXPECT_EQ(bool(glIsEnabled(GL_COLOR_MATERIAL)), colorMaterial);
  EXPECT_EQ(material(GL_FRONT, GL_AMBIENT), ambient);
  EXPECT_EQ(drawAt(30, 40), before);
}

INSTANTIATE_TEST_SUITE_P(ColorMaterial, UnknownEntryTest, ::testing::Bool(),
                         [](const auto &info) {
                           return info.param ? "On" : "Off";
                         });

}  // namespace
