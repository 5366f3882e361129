// SPDX-License-Identifier: MIT
// The running program driven as a person would: pointer and keys through
// XTest, the results read back from the screen.
#include <algorithm>

#include "program_fixture.h"
// After gtest: Xlib's None and Bool macros clash with its names.
#include <X11/keysym.h>

namespace {

class InteractionTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (HasFatalFailure()) return;
    window_ = startAndWaitForCube(program_);
    ASSERT_NE(window_, None);
  }

  void pressUp() const {
    const X11Session::Rect area = x_->geometry(window_);
    x_->pressKey(XK_Up, area.x + area.width / 2, area.y + area.height / 2);
  }

  // For the cases whose first click comes as soon as the window shows:
  // mutter 48 on X11 drops the clicks of a window's first moments.
  void waitForClicksToReachTheWindow() const {
    ASSERT_TRUE(x_->waitForClicksToReach(window_))
        << "no click reached the window";
  }

  std::unique_ptr<Process> program_;
  Window window_ = None;
};

// The rightmost column of text (dark pixels on the light menu) in rows
// [top, bottom) of the menu, inside its border.
int textRightEdge(const Image &menu, int top, int bottom) {
  constexpr int kBorder = 4;
  int right = -1;
  for (int y = std::max(top, kBorder);
       y < std::min(bottom, menu.height - kBorder); ++y)
    for (int x = kBorder; x < menu.width - kBorder; ++x)
      if (near(menu.at(x, y), Rgb{0, 0, 0}, 64)) right = std::max(right, x);
  return right;
}

// Two rows of text, the longer ("Color Material") above the shorter
// ("Quit"), painted before the pointer moves on; what each entry does is
// checked below.
TEST_F(InteractionTest, LeftClickOpensTheMenuWithItsTwoEntries) {
  ASSERT_NO_FATAL_FAILURE(waitForClicksToReachTheWindow());
  Window menu = None;
  ASSERT_EQ(openMenu(*x_, window_, menu), "");
  const X11Session::Rect area = x_->geometry(menu);
  const X11Session::Rect window = x_->geometry(window_);
  EXPECT_NEAR(area.x, window.x + window.width / 2, 4) << "opens at the pointer";
  EXPECT_NEAR(area.y, window.y + window.height / 2, 4);
  const Image image = x_->grab(menu);
  const int top = textRightEdge(image, 0, image.height / 2);
  const int bottom = textRightEdge(image, image.height / 2, image.height);
  EXPECT_GT(bottom, 0) << "a second entry";
  EXPECT_GT(top, bottom + 20) << "the longer label on top";
  if (HasFailure()) saveForLooking(image, "menu");
}

TEST_F(InteractionTest, ColorMaterialTogglesTheFaceColorsAndBack) {
  ASSERT_EQ(chooseColorMaterial(*x_, window_), "");
  EXPECT_TRUE(waitForColors(*x_, window_));
  ASSERT_EQ(chooseColorMaterial(*x_, window_), "");
  EXPECT_TRUE(waitForGrey(*x_, window_));
  EXPECT_FALSE(program_->wait(0ms).has_value());
}

TEST_F(InteractionTest, QuitEntryEndsWithStatusZero) {
  Window menu = None;
  ASSERT_EQ(openMenu(*x_, window_, menu), "");
  ASSERT_EQ(chooseEntry(*x_, menu, 1), "");
  EXPECT_EQ(program_->wait(10s), 0);
}

// The two ways people choose from a pop-up menu: a click that opens it and
// a second click on an entry; or a press that opens it, a drag with the
// button held, and the release on an entry, or beside the menu, which
// closes it choosing nothing, as desktop toolkits do.
enum class Outcome { ColorsOn, Quits, ClosesChoosingNothing };

struct Gesture {
  const char *name;
  bool drag;
  int entry;  // from 0 at the top; -1 beside the menu
  Outcome outcome;
  friend void PrintTo(const Gesture &g, std::ostream *out) { *out << g.name; }
};

class MenuGestureTest : public InteractionTest,
                        public ::testing::WithParamInterface<Gesture> {
 protected:
  // Where a hand aims: the middle of an entry of the open menu, or a point
  // beside it, left of it and below its bottom.
  static std::pair<int, int> target(const X11Session::Rect &menu, int entry) {
    if (entry < 0) return {menu.x - 20, menu.y + menu.height + 20};
    return entryMiddle(menu, entry, kEntries);
  }
  static constexpr int kEntries = 2;
};

TEST_P(MenuGestureTest, ChoosesTheEntryUnderThePointer) {
  const Gesture &gesture = GetParam();
  const X11Session::Rect area = x_->geometry(window_);
  const int startX = area.x + area.width / 2, startY = area.y + area.height / 2;
  Window menu = None;
  if (gesture.drag) {
    x_->pressButton(startX, startY);
    menu = x_->waitForWindow(kMenuTitle);
    ASSERT_NE(menu, None) << "no menu opened on the press";
    const auto [x, y] = target(x_->geometry(menu), gesture.entry);
    // A hand moves through the points between, not in one jump, and lets
    // go once it sees the entry it aims at lit.
    for (int step = 1; step <= 4; ++step)
      x_->movePointer(startX + (x - startX) * step / 4,
                      startY + (y - startY) * step / 4);
    if (gesture.entry >= 0) {
      EXPECT_EQ(waitForEntryLit(*x_, menu, gesture.entry, kEntries), "");
    }
    x_->releaseButton(x, y);
  } else {
    if (gesture.entry == 0) {
      ASSERT_NO_FATAL_FAILURE(waitForClicksToReachTheWindow());
    }
    ASSERT_EQ(openMenu(*x_, window_, menu), "");
    EXPECT_TRUE(x_->isViewable(menu)) << "a click leaves the menu open";
    ASSERT_EQ(chooseEntry(*x_, menu, gesture.entry, kEntries), "");
  }
  switch (gesture.outcome) {
    case Outcome::ColorsOn:
      EXPECT_TRUE(waitForColors(*x_, window_));
      break;
    case Outcome::Quits:
      EXPECT_EQ(program_->wait(10s), 0);
      return;
    case Outcome::ClosesChoosingNothing:
      EXPECT_TRUE(waitUntil([&] { return !x_->isViewable(menu); }))
          << "the menu stayed open";
      EXPECT_TRUE(waitForGrey(*x_, window_));
      break;
  }
  EXPECT_TRUE(waitUntil([&] { return !x_->isViewable(menu); }));
  EXPECT_FALSE(program_->wait(0ms).has_value()) << "it runs on";
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, MenuGestureTest,
    ::testing::Values(
        Gesture{"ClickThenClickOnColorMaterial", false, 0, Outcome::ColorsOn},
        Gesture{"ClickThenClickOnQuit", false, 1, Outcome::Quits},
        Gesture{"DragOntoColorMaterial", true, 0, Outcome::ColorsOn},
        Gesture{"DragOntoQuit", true, 1, Outcome::Quits},
        Gesture{"DragBeside", true, -1, Outcome::ClosesChoosingNothing}),
    [](const auto &info) { return info.param.name; });

class UpKeyTest : public InteractionTest,
                  public ::testing::WithParamInterface<bool> {};

TEST_P(UpKeyTest, EndsWithStatusZeroAtOnce) {
  if (GetParam()) {
    ASSERT_EQ(chooseColorMaterial(*x_, window_), "");
    ASSERT_TRUE(waitForColors(*x_, window_));
  }
  pressUp();
  EXPECT_EQ(program_->wait(5s), 0);
}

INSTANTIATE_TEST_SUITE_P(ColorMaterial, UpKeyTest,
                         ::testing::Values(false, true),  // Xlib: Bool
                         [](const auto &info) {
                           return info.param ? "On" : "Off";
                         });

TEST_F(InteractionTest, OtherKeysLeaveItRunning) {
  const X11Session::Rect area = x_->geometry(window_);
  for (unsigned long key : {XK_Down, XK_Left, XK_Right, XK_F1, XK_Escape, XK_q})
    x_->pressKey(key, area.x + area.width / 2, area.y + area.height / 2);
  // The program takes all its waiting input before each frame: two new
  // pictures of its window after the keys show that every key has been
  // handled.
  for (int frame = 0; frame < 2; ++frame) {
    const Image before = x_->grab(window_);
    ASSERT_TRUE(waitUntil([&] {
      const Image now = x_->grab(window_);
      return !now.pixels.empty() && now != before;
    })) << "no new picture after the keys";
  }
  EXPECT_FALSE(program_->wait(0ms).has_value());
}

TEST_F(InteractionTest, ThePictureTurnsWhileNothingIsPressed) {
  const Image before = x_->grab(window_);
  EXPECT_TRUE(waitUntil([&] { return x_->grab(window_) != before; }, 2s));
  EXPECT_GT(lookOf(x_->grab(window_)).grey, 1000);
}

}  // namespace
