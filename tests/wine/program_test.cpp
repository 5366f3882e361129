// SPDX-License-Identifier: MIT
// The Windows program under Wine: its window and lit cube, the menu, the
// three endings, and a second start.
#include "wine_fixture.h"

namespace {

TEST_F(WineTest, OpensItsWindowWithTheLitCubeTurning) {
  std::unique_ptr<Process> program;
  const Window window = startAndWaitForCube(program);
  ASSERT_NE(window, None);
  const Image image = x_->grab(window);
  const Look look = lookOf(image);
  EXPECT_EQ(look.other + look.pure, 0);
  EXPECT_GT(look.black, look.grey) << "the cube fills the middle only";
  // A point near the corner must be background and the centre must be on the cube, so a blank or
  // wholly filled window fails.
  EXPECT_EQ(image.at(10, 10), (Rgb{0, 0, 0}));
  EXPECT_NE(image.at(image.width / 2, image.height / 2), (Rgb{0, 0, 0}));
  // Each try grabs the window afresh and compares it with the first image; one differing pixel
  // within 2 s is enough.
  EXPECT_TRUE(waitUntil([&] { return x_->grab(window) != image; }, 2s))
      << "the cube does not turn";
}

// Wine's opengl32 draws through the host's Mesa, whose swaps return at
// once on Xvfb.
TEST_F(WineTest, DrawsAtTheDisplaysPaceWithASmallPartOfACore) {
  std::unique_ptr<Process> program;
  const Window window = startAndWaitForCube(program);
  ASSERT_NE(window, None);
  expectDisplaysPace(server_.display(), window, program->pid());
}

// The same menu entry is chosen twice: from the grey start to the face colors, then back to grey.
TEST_F(WineTest, ColorMaterialTogglesTheFaceColorsAndBack) {
  std::unique_ptr<Process> program;
  const Window window = startAndWaitForCube(program);
  ASSERT_NE(window, None);
  ASSERT_EQ(chooseColorMaterial(*x_, window), "");
  EXPECT_TRUE(waitForColors(*x_, window));
  ASSERT_EQ(chooseColorMaterial(*x_, window), "");
  EXPECT_TRUE(waitForGrey(*x_, window));
  EXPECT_FALSE(program->wait(0ms).has_value()) << "it runs on";
}

enum class Ending { QuitEntry, UpKey, Close };

// The name is both what GoogleTest prints for the parameter and the suffix of the test's name.
struct EndingCase {
  const char *name;
  Ending ending;
  friend void PrintTo(const EndingCase &c, std::ostream *out) {
    *out << c.name;
  }
};

class EndingTest : public WineTest,
                   public ::testing::WithParamInterface<EndingCase> {};

// Started through the exit-code launcher (true), so that the status is the one Windows saw, not
// the 137 of a program Wine's server killed while it was still ending.
TEST_P(EndingTest, EndsWithStatusZero) {
  std::unique_ptr<Process> program;
  const Window window = startAndWaitForCube(program, true);
  ASSERT_NE(window, None);
  switch (GetParam().ending) {
    case Ending::QuitEntry: {
      Window menu = None;
      ASSERT_EQ(openMenu(*x_, window, menu), "");
      ASSERT_EQ(chooseEntry(*x_, menu, 1), "");
      break;
    }
    case Ending::UpKey:
      // Without the focus no key is sent, so stopping here keeps that apart from a program that
      // ignores the key.
      ASSERT_TRUE(pressUpOn(window)) << "the window never had the focus";
      break;
    case Ending::Close:
      x_->requestClose(window);
      break;
  }
  // A program still running after 10 s gives no value, which is unequal to 0, so a hang fails like
  // a wrong status.
  EXPECT_EQ(program->wait(10s), 0);
}

INSTANTIATE_TEST_SUITE_P(Endings, EndingTest,
                         ::testing::Values(EndingCase{"Quit",
                                                      Ending::QuitEntry},
                                           EndingCase{"UpKey", Ending::UpKey},
                                           EndingCase{"Close", Ending::Close}),
                         [](const auto &info) { return info.param.name; });

}  // namespace
