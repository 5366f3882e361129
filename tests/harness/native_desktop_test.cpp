// SPDX-License-Identifier: MIT
// The native Wayland desktops the program's tests start (desktop.h), shown
// to work with a real Wayland client of another's, weston's clickdot demo:
// its window shows on the output the harness reads (its target, at the
// least, over the desktop), and a click the
// harness's hand makes reaches it (it draws a dot where it was clicked).
// A desktop whose pixels or input did not reach a client would fail every
// program test on it for reasons of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "desktop.h"
#include "launcher.h"
#include "process.h"
#include "scratch_directory.h"
#include "wait.h"
#include "xvfb.h"

namespace {

namespace fs = std::filesystem;

}  // namespace

// The desktop's name in test names and in CTest's.
void PrintTo(DesktopKind kind, std::ostream *out) { *out << nameOf(kind); }

namespace {

// Pixels that differ between two grabs of one output, within a box.
int changedIn(const Image &before, const Image &after, int x0, int y0, int x1,
              int y1) {
  if (before.width != after.width || before.height != after.height ||
      after.pixels.empty())
    return 0;
  int changed = 0;
  for (int y = std::max(y0, 0); y < std::min(y1, after.height); ++y)
    for (int x = std::max(x0, 0); x < std::min(x1, after.width); ++x)
      if (!near(before.at(x, y), after.at(x, y), 8)) ++changed;
  return changed;
}

// The image in a file of the test's folder, to look at: its path.
std::string saved(const Image &image, const std::string &what) {
  const std::string path = std::string(::testing::UnitTest::GetInstance()
                                           ->current_test_info()
                                           ->test_case_name()) +
                           "-" + what + ".png";
  std::string file = path;
  for (char &c : file)
    if (c == '/') c = '-';
  return writePng(image, file) ? file : "(not saved)";
}

// Until a window shows on the output, against its grab before it: the
// grab it showed in, in shown.
bool waitForAWindow(WaylandScreen &screen, const Image &empty, Image &shown) {
  return waitUntil([&] {
    shown = screen.grab();
    return changedIn(empty, shown, 0, 0, screen.width(), screen.height()) > 100;
  });
}

// Acts at (x, y) (a click, a tap) until more than `least` pixels within
// `reach` of it differ from before: the grab that showed it, in after.
template <typename Act>
bool actUntilChangedAt(WaylandScreen &screen, Act act, int x, int y, int reach,
                       int least, const Image &before, Image &after) {
  return waitUntil([&] {
    act();
    after = screen.grab();
    return changedIn(before, after, x - reach, y - reach, x + reach,
                     y + reach) > least;
  });
}

// The desktop on an Xvfb of its own.
class NativeDesktopTest : public ::testing::TestWithParam<DesktopKind> {
 protected:
  void SetUp() override {
    ASSERT_NE(server_.display(), "");
    desktop_ = std::make_unique<Desktop>(GetParam(), server_.display());
    ASSERT_EQ(desktop_->error(), "");
    ASSERT_NE(desktop_->screen(), nullptr);
  }

  // Tall enough for weston's touch demo (600 x 500), which the kiosk
  // shell (weston nested in kwin) ends where it is larger than the output.
  Xvfb server_{640, 520};
  std::unique_ptr<Desktop> desktop_;  // gone before its server
};

TEST_P(NativeDesktopTest, ShowsAWaylandClientAndTakesItsClick) {
  EXPECT_EQ(desktop_->display(), "") << "an X display for its programs";
  WaylandScreen &screen = *desktop_->screen();
  const int w = screen.width(), h = screen.height();

  const Image empty = screen.grab();
  ASSERT_EQ(empty.width, w);
  Process client({"weston-clickdot"}, "", "", desktop_->programEnvironment());
  Image shown;
  ASSERT_TRUE(waitForAWindow(screen, empty, shown))
      << "no window showed: " << saved(empty, "empty") << ", "
      << saved(shown, "shown");
  // Settled: two grabs alike.
  ASSERT_TRUE(waitUntil([&] {
    const Image again = screen.grab();
    const bool settled = changedIn(shown, again, 0, 0, w, h) == 0;
    shown = again;
    return settled;
  }));

  const int x = w * 3 / 4, y = h * 3 / 4;
  Image clicked;
  ASSERT_TRUE(actUntilChangedAt(
      screen, [&] { screen.click(x, y); }, x, y, 12, 20, shown, clicked))
      << "no dot where it was clicked: " << saved(shown, "before") << ", "
      << saved(clicked, "clicked");
  EXPECT_FALSE(client.wait(0ms).has_value()) << "the client ended";
}

// Where the hand has touch (kwin's, and the compositors' nested in kwin),
// a tap reaches a client: weston's simple-touch demo paints where it is
// touched.
TEST_P(NativeDesktopTest, TakesATapWhereItHasTouch) {
  WaylandScreen &screen = *desktop_->screen();
  const DesktopKind kind = GetParam();
  if (kind != DesktopKind::kwinNative &&
      kind != DesktopKind::kwinNativeScaled &&
      kind != DesktopKind::westonInKwinNative &&
      kind != DesktopKind::swayInKwinNative) {
    EXPECT_FALSE(screen.tap(1, 1));
    return;
  }
  const int w = screen.width(), h = screen.height();
  const Image empty = screen.grab();
  Process client({"weston-simple-touch"}, "", "",
                 desktop_->programEnvironment());
  Image shown;
  ASSERT_TRUE(waitForAWindow(screen, empty, shown))
      << "no window showed: " << saved(shown, "shown");
  // Its window, where the first change is: a tap inside it.
  int x = -1, y = -1;
  for (int row = 0; row < h && x < 0; ++row)
    for (int column = 0; column < w; ++column)
      if (!near(empty.at(column, row), shown.at(column, row), 8)) {
        x = column + 40;
        y = row + 40;
        break;
      }
  Image tapped;
  ASSERT_TRUE(actUntilChangedAt(
      screen, [&] { screen.tap(x, y); }, x, y, 8, 4, shown, tapped))
      << "no paint where it was tapped: " << saved(shown, "untapped") << ", "
      << saved(tapped, "tapped");
}

// weston's event demo writes down each key it gets, by its evdev code:
// Up is 103.
TEST_P(NativeDesktopTest, TakesAKeyAtItsClient) {
  WaylandScreen &screen = *desktop_->screen();
  const Image empty = screen.grab();
  ScratchDirectory folder;
  const fs::path events = folder.path() / "events";
  Process client({"weston-eventdemo"}, "", events,
                 desktop_->programEnvironment());
  Image shown;
  ASSERT_TRUE(waitForAWindow(screen, empty, shown)) << "no window showed";
  const auto got = [&] {
    std::ifstream in(events);
    const std::string text{std::istreambuf_iterator<char>(in),
                           std::istreambuf_iterator<char>()};
    return text.find("key key: 103,") != std::string::npos;
  };
  // A key before the client has the focus goes nowhere: until one lands.
  EXPECT_TRUE(waitUntil([&] {
    screen.pressKey("Up");
    return got();
  })) << "no key reached it";
}

// A launcher's token, for a key pressed on its window, brings another
// window forward where the compositor honours tokens (all but weston,
// which offers no xdg_activation_v1); a token it never gave does not.
TEST_P(NativeDesktopTest, ALaunchersTokenBringsAnotherWindowForward) {
  Launcher below(desktop_->waylandDisplay());
  Launcher launcher(desktop_->waylandDisplay());
  if (GetParam() == DesktopKind::westonNative ||
      GetParam() == DesktopKind::westonDesktopNative ||
      GetParam() == DesktopKind::westonInKwinNative) {
    EXPECT_FALSE(launcher.ready()) << "weston offers xdg_activation_v1 now";
    return;
  }
  ASSERT_TRUE(below.ready() && launcher.ready());
  ASSERT_TRUE(launcher.hasFocus()) << "the newest window has no focus";
  const std::string token = launcher.tokenForAKeyPress(*desktop_->screen());
  ASSERT_NE(token, "") << "no token for a key press";
  EXPECT_FALSE(below.activatedWith("no-such-token"));
  EXPECT_TRUE(below.activatedWith(token));
}

// sway nested in kwin only where it takes kwin's touch (tests/CMakeLists.txt).
const DesktopKind kDesktops[] = {
    DesktopKind::westonNative,     DesktopKind::westonDesktopNative,
    DesktopKind::swayNative,       DesktopKind::swayNativeScaled,
    DesktopKind::mutterNative,     DesktopKind::kwinNative,
    DesktopKind::kwinNativeScaled, DesktopKind::westonInKwinNative,
#ifdef NESTED_SWAY_HAS_TOUCH
    DesktopKind::swayInKwinNative,
#endif
};

INSTANTIATE_TEST_SUITE_P(Desktops, NativeDesktopTest,
                         ::testing::ValuesIn(kDesktops),
                         [](const auto &info) { return nameOf(info.param); });

}  // namespace
