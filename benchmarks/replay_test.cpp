// SPDX-License-Identifier: MIT
// The replay the frame benchmark measures the program against draws the
// program's very picture: each case is drawn by the program's own start-up,
// reshape and display, then by the replay in a fresh context of the same
// kind, and the two are compared pixel for pixel. The same calls on the
// same driver give the same bits, so nothing is tolerated.
#include "replay.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "application.h"
#include "gl_context_test.h"
#include "toolkit_double.h"

namespace {

struct Case {
  const char *name;
  friend void PrintTo(const Case &c, std::ostream *out) { *out << c.name; }
  int width, height;
  GLfloat rotX, rotY;
  bool colorMaterial;  // from the menu: it shows the face colours
};

class ReplayTest : public GlContextTest,
                   public ::testing::WithParamInterface<Case> {
 protected:
  ReplayTest() : GlContextTest(GetParam().width, GetParam().height) {}
};

TEST_P(ReplayTest, DrawsThePictureOfTheProgram) {
  if (!ready()) return;
  const Case &c = GetParam();
  app::initScene();
  app::reshape(c.width, c.height);
  if (c.colorMaterial) app::menu(app::MENU_COLOR_MATERIAL);
  app::rotX = c.rotX;
  app::rotY = c.rotY;
  app::display();
  const Image program = read();
  EXPECT_TRUE(std::any_of(program.pixels.begin(), program.pixels.end(),
                          [](Rgb p) { return p != Rgb{}; }))
      << "the program drew nothing";

  startAgain();
  if (!ready()) return;
  replay::initScene();
  replay::reshape(c.width, c.height);
  // The replay has no menu: the same change, by the program's handler.
  if (c.colorMaterial) app::menu(app::MENU_COLOR_MATERIAL);
  replay::frame(c.rotX, c.rotY);
  const Image replayed = read();

  int differing = 0;
  for (int y = 0; y < program.height; ++y)
    for (int x = 0; x < program.width; ++x)
      if (replayed.at(x, y) != program.at(x, y) && differing++ == 0)
        ADD_FAILURE() << "first differing pixel (" << x << ", " << y
                      << " from the top left): program " << program.at(x, y)
                      << ", replay " << replayed.at(x, y);
  EXPECT_EQ(differing, 0) << "pixels differ, of " << program.pixels.size();
}

// The benchmark's sizes, a square and a wide one; a first frame, and frames
// that show a face of each colour (front, left, top; back, left, bottom;
// front, right, bottom), the last late in a benchmark cycle, where the
// angles have grown to thousands of degrees.
INSTANTIATE_TEST_SUITE_P(
    Frames, ReplayTest,
    ::testing::Values(Case{"Front", 64, 64, 0, 0, false},
                      Case{"FrontColorMaterial", 64, 64, 0, 0, true},
                      Case{"Turned", 64, 64, 30, 40, false},
                      Case{"TurnedColorMaterial", 64, 64, 30, 40, true},
                      Case{"FirstFramePortrait", 240, 320, 2, 3, false},
                      Case{"LandscapeColorMaterial", 640, 480, 200, 300, true},
                      Case{"LateFrameColorMaterial", 96, 48, 7900, 11850,
                           true}),
    [](const auto &info) { return info.param.name; });

}  // namespace
