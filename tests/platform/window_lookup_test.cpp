// SPDX-License-Identifier: MIT
// FindWindowW and SetForegroundWindow against real windows on our own Xvfb;
// the lookups Windows' own answers alike are window_lookup_cases.h's.
// gtest before Xlib, whose None and Bool macros clash with its names.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xutil.h>
// clang-format on
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "program_driver.h"
#include "window_class.h"
#include "window_lookup_cases.h"
#include "x11_handle.h"
#include "x11_session.h"
#include "xvfb.h"

namespace {

class WindowTest : public ::testing::Test {
 protected:
  // One server for the process, started on first use: the layer keeps the
  // first connection it opens.
  static const std::string &serverDisplay() {
    static const std::string display = [] {
      static Xvfb server;
      setenv("DISPLAY", server.display().c_str(), 1);
      return server.display();
    }();
    return display;
  }

  void SetUp() override {
    ASSERT_NE(serverDisplay(), "") << "Xvfb did not start";
    x_ = std::make_unique<X11Session>(serverDisplay());
    ASSERT_NE(x_->display(), nullptr);
  }

  void TearDown() override {
    for (Window window : x_->topLevels()) XDestroyWindow(x_->display(), window);
    XSync(x_->display(), False);
  }

  // Bottom of the stack first.
  int stackPosition(Window window) const {
    const std::vector<Window> stack = x_->topLevels();
    return int(std::find(stack.begin(), stack.end(), window) - stack.begin());
  }

  std::unique_ptr<X11Session> x_;
};

class LookupTest : public WindowTest,
                   public ::testing::WithParamInterface<Lookup> {};

// Each case's windows, made one over the other; the one found, or none.
TEST_P(LookupTest, FindsTheWindowWindowsFinds) {
  std::vector<Window> made;
  for (const CaseWindow &w : GetParam().windows)
    made.push_back(x_->createWindow(w.title, w.className, w.shown));
  const HWND expected =
      GetParam().found < 0 ? nullptr : handleFromWindow(made[GetParam().found]);
  EXPECT_EQ(FindWindowW(GetParam().className, GetParam().title), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, LookupTest, ::testing::ValuesIn(lookups()),
                         [](const auto &info) { return info.param.name; });

TEST_F(WindowTest, FindsAToolkitWindowInsideAWindowManagerFrame) {
  const Window frame = x_->createWindow("", "");
  const Window window =
      x_->createWindow(kTitle, kToolkitWindowClass, true, frame);
  EXPECT_EQ(FindWindowW(kToolkitWindowClassW, nullptr),
            handleFromWindow(window));
}

// Classes no Windows window can have: the empty one.
TEST_F(WindowTest, FindsNothingForAWindowWithoutAClass) {
  x_->createWindow(kTitle, "");
  EXPECT_EQ(FindWindowW(kToolkitWindowClassW, nullptr), nullptr);
}

TEST_F(WindowTest, TheTopOneOfTwoInsideWindowManagerFrames) {
  const Window lower = x_->createWindow(kTitle, kToolkitWindowClass, true,
                                        x_->createWindow("", ""));
  const Window upper = x_->createWindow(kTitle, kToolkitWindowClass, true,
                                        x_->createWindow("", ""));
  EXPECT_NE(lower, upper);
  EXPECT_EQ(FindWindowW(kToolkitWindowClassW, nullptr),
            handleFromWindow(upper));
}

// Window ids of both parities: the handle's lowest bit is always free and
// the handle always names the window it was made from.
TEST_F(WindowTest, HandlesKeepTheLowestBitFree) {
  const Window first = x_->createWindow("first", kToolkitWindowClass);
  const Window second = x_->createWindow("second", kToolkitWindowClass);
  ASSERT_NE(first % 2, second % 2);
  for (auto [window, title] :
       {std::pair{first, u"first"}, {second, u"second"}}) {
    HWND handle = FindWindowW(kToolkitWindowClassW, title);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(handle) & 1, 0u);
    EXPECT_EQ(windowFromHandle(handle), window);
  }
}

TEST_F(WindowTest, SetForegroundWindowRaisesItAboveACoveringWindow) {
  const Window window = x_->createWindow(kTitle, kToolkitWindowClass);
  const Window cover = x_->createCover();
  ASSERT_LT(stackPosition(window), stackPosition(cover));
  EXPECT_TRUE(SetForegroundWindow(FindWindowW(kToolkitWindowClassW, nullptr)));
  XSync(x_->display(), False);
  EXPECT_GT(stackPosition(window), stackPosition(cover));
}

HWND withOwnedWindows(HWND handle) {
  return reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(handle) | 1);
}

TEST_F(WindowTest, LowestBitRaisesTheOwnedWindowsToo) {
  const Window window = x_->createWindow(kTitle, kToolkitWindowClass);
  const Window owned = x_->createWindow("dialog", "Dialog");
  XSetTransientForHint(x_->display(), owned, window);
  const Window cover = x_->createCover();
  const HWND handle = FindWindowW(kToolkitWindowClassW, nullptr);

  EXPECT_TRUE(SetForegroundWindow(handle));
  XSync(x_->display(), False);
  EXPECT_LT(stackPosition(owned), stackPosition(cover));

  EXPECT_TRUE(SetForegroundWindow(withOwnedWindows(handle)));
  XSync(x_->display(), False);
  EXPECT_GT(stackPosition(window), stackPosition(cover));
  EXPECT_GT(stackPosition(owned), stackPosition(cover));
}

TEST_F(WindowTest, AWindowThatIsGoneIsRefusedNotFatal) {
  const Window window = x_->createWindow(kTitle, kToolkitWindowClass);
  const HWND handle = FindWindowW(kToolkitWindowClassW, nullptr);
  XDestroyWindow(x_->display(), window);
  XSync(x_->display(), False);
  EXPECT_FALSE(SetForegroundWindow(withOwnedWindows(handle)));
  EXPECT_FALSE(SetForegroundWindow(nullptr));
}

// In a fresh process each, since the layer keeps its first connection.
class NoDisplayTest : public ::testing::TestWithParam<const char *> {};

TEST_P(NoDisplayTest, FindsNothing) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        if (*GetParam() == '\0')
          unsetenv("DISPLAY");
        else
          setenv("DISPLAY", GetParam(), 1);
        std::exit(FindWindowW(kToolkitWindowClassW, nullptr) == nullptr &&
                          !SetForegroundWindow(withOwnedWindows(nullptr))
                      ? 0
                      : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Displays, NoDisplayTest,
                         ::testing::Values("", ":4711", "nonsense"));

}  // namespace
