// SPDX-License-Identifier: MIT
// The scene in a headless context (EGL pbuffer) after start-up and a first
// reshape, and the colours the lighting model gives.
#pragma once

#include <gtest/gtest.h>

#include "application.h"
#include "gl_context_test.h"
#include "toolkit_double.h"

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

class SceneTest : public GlContextTest {
 protected:
  SceneTest() : GlContextTest(kSize, kSize) {}

  void SetUp() override {
    GlContextTest::SetUp();
    if (!ready()) return;
    app::rotX = 0.0f;
    app::rotY = 0.0f;
    app::initScene();
    app::reshape(kSize, kSize);
  }

  Image draw() {
    app::display();
    return read();
  }

  static void expectCentredSquare(const Image &image, Rgb color) {
    const int middle = kSize / 2;
    EXPECT_PRED3(near, image.at(middle, middle), color, 2)
        << image.at(middle, middle);
    for (int edge : {kNearFaceFirst, kNearFaceLast}) {
      EXPECT_PRED3(near, image.at(edge, middle), color, 2) << "x " << edge;
      EXPECT_PRED3(near, image.at(middle, edge), color, 2) << "y " << edge;
    }
    for (int outside : {kNearFaceFirst - 1, kNearFaceLast + 1}) {
      EXPECT_EQ(image.at(outside, middle), kBlack) << "x " << outside;
      EXPECT_EQ(image.at(middle, outside), kBlack) << "y " << outside;
    }
    EXPECT_EQ(image.at(0, 0), kBlack);
  }
};
