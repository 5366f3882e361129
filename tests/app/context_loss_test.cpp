// SPDX-License-Identifier: MIT
// The OpenGL ES 1.1 layer when its context is lost, as a browser's WebGL
// context is when the GPU resets, and given back empty: here the lost
// context is ended and a new one, in OpenGL ES 2's initial state, takes
// its place.
#include <gtest/gtest.h>

#include "context.h"
#include "scene_fixture.h"

namespace {

struct Scene {
  const char *name;
  friend void PrintTo(const Scene &c, std::ostream *out) { *out << c.name; }
  bool colorMaterial;
  GLfloat rotX, rotY;
};

class ContextLossTest : public SceneTest,
                        public ::testing::WithParamInterface<Scene> {
 protected:
  Image drawScene() {
    if (GetParam().colorMaterial) glEnable(GL_COLOR_MATERIAL);
    app::rotX = GetParam().rotX;
    app::rotY = GetParam().rotY;
    return draw();
  }

  // Lost, then a new context for the layer's state.
  void loseAndGiveBack() {
    gles1::loseContext();
    startAgain(false);
    gles1::restoreContext();
  }
};

// The state the program set (light, material, depth test, culling...)
// draws as before: faces that overlap on the screen show it.
TEST_P(ContextLossTest, AContextGivenBackDrawsThePictureTheLostOneDid) {
  const Image before = drawScene();
  EXPECT_NE(before.at(kSize / 2, kSize / 2), kBlack);
  loseAndGiveBack();
  EXPECT_EQ(draw(), before);
}

TEST_P(ContextLossTest, NothingIsDrawnWhileTheContextIsLost) {
  drawScene();
  gles1::loseContext();
  const Image lost = draw();
  for (const Rgb &pixel : lost.pixels) ASSERT_EQ(pixel, kBlack);
  gles1::restoreContext();
  EXPECT_NE(draw().at(kSize / 2, kSize / 2), kBlack);
}

INSTANTIATE_TEST_SUITE_P(Scenes, ContextLossTest,
                         ::testing::Values(Scene{"Grey", false, 30, 40},
                                           Scene{"ColorMaterial", true, 30, 40},
                                           Scene{"ColorMaterialEdgeOn", true,
                                                 45, 45}),
                         [](const auto &info) { return info.param.name; });

}  // namespace
