// SPDX-License-Identifier: MIT
// The real program as a native Wayland client (LIGHTING_BACKEND=wayland,
// no DISPLAY, no Xwayland to fall back on): weston on the test's own Xvfb
// with its kiosk shell, which gives the window the whole output. Input
// goes to weston by XTest on the Xvfb, and the Xvfb shows weston's output,
// so the window's pixels are those of weston's window there.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <wayland-client.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "image.h"
#include "process.h"
#include "program_checks.h"
#include "program_driver.h"
#include "scratch_directory.h"
#include "wait.h"
#include "x11_session.h"
#include "xvfb.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr int kMargin = 100;  // of the Xvfb's screen around weston's window
const std::string kSocket = "lighting-native";

// The menu's face: light pixels, unlike anything of the cube or the
// black around it.
bool isMenuFace(Rgb pixel) {
  return pixel.r > 200 && pixel.g > 200 && pixel.b > 200;
}

// Where anything is drawn on the image: the cube, on black.
X11Session::Rect drawnPart(const Image &image) {
  int left = image.width, right = -1, top = image.height, bottom = -1;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const Rgb pixel = image.at(x, y);
      if (pixel.r + pixel.g + pixel.b == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  return {left, top, right - left + 1, bottom - top + 1};
}

class WaylandToolkitTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(server_.display(), "") << "Xvfb did not start";
    const std::string folder = runtime_.path();
    compositor_ = std::make_unique<Process>(
        std::vector<std::string>{
            "weston", "--backend=x11-backend.so", "--use-pixman",
            "--shell=kiosk-shell.so", "--socket=" + kSocket, "--idle-time=0",
            "--no-config", "--width=" + std::to_string(kWidth),
            "--height=" + std::to_string(kHeight)},
        server_.display(), folder + "/weston.log",
        std::vector<std::string>{"XDG_RUNTIME_DIR=" + folder,
                                 "XDG_CONFIG_HOME=" + folder});
    ASSERT_TRUE(waitUntil([&] {
      wl_display *display =
          wl_display_connect((folder + "/" + kSocket).c_str());
      if (display != nullptr) wl_display_disconnect(display);
      return display != nullptr;
    })) << "weston did not start: its log is "
        << folder << "/weston.log";
    x_ = std::make_unique<X11Session>(server_.display());
    ASSERT_TRUE(waitUntil([&] {
      for (Window window : x_->topLevels())
        if (x_->isViewable(window)) output_ = window;
      return output_ != None;
    })) << "weston's output window did not appear";
    ASSERT_EQ(x_->geometry(output_).x, 0);
    ASSERT_EQ(x_->geometry(output_).y, 0);
    // Weston's X11 backend moves its pointer by the X pointer's motion
    // from where it entered its window, and the X pointer starts in the
    // middle of the screen, inside it: it waits outside, so that the
    // hand's first move enters the window where it goes.
    x_->movePointer(kWidth + kMargin / 2, kHeight + kMargin / 2);
  }

  std::unique_ptr<Process> start() {
    const std::string folder = runtime_.path();
    return std::make_unique<Process>(
        std::vector<std::string>{programPath()}, "", folder + "/program.log",
        std::vector<std::string>{"XDG_RUNTIME_DIR=" + folder,
                                 "WAYLAND_DISPLAY=" + kSocket,
                                 "LIGHTING_BACKEND=wayland"});
  }

  // Starts the program and waits for the grey cube in the middle of the
  // whole output: the kiosk shell has the window drawn at its own size
  // first (GLUT's 300 x 300), then at the output's. A hand clicks on what
  // it sees, once it sees it.
  void startAndWaitForCube() {
    program_ = start();
    if (!waitForGrey(*x_, output_)) {
      saveForLooking(x_->grab(output_), "output");
      FAIL() << "the grey cube did not show; the program said: "
             << programSaid();
    }
    // Reshaped to the size the compositor gives, in buffer pixels: the
    // cube is centred on the output, as tall as its height makes it.
    X11Session::Rect cube;
    const bool centred = waitUntil([&] {
      cube = drawnPart(x_->grab(output_));
      return std::abs(cube.x + cube.width / 2 - kWidth / 2) < kWidth / 20 &&
             std::abs(cube.y + cube.height / 2 - kHeight / 2) < kHeight / 20 &&
             cube.height > kHeight / 3;
    });
    if (!centred) {
      saveForLooking(x_->grab(output_), "output");
      FAIL() << "the cube is at " << cube.x << ", " << cube.y << ", "
             << cube.width << " x " << cube.height
             << ", not in the middle of the whole output";
    }
  }

  std::string programSaid() const {
    Finished log = runToEnd({"cat", runtime_.path() / "program.log"});
    return log.output;
  }

  // The menu's rectangle on the screen, found from its face's corner at
  // `corner`; nothing if it is not there.
  std::optional<X11Session::Rect> menuAt(int x, int y) const {
    const Image image = x_->grab(output_);
    // Its corner is at the pointer, its border a pixel wide.
    const int left = x + 1, top = y + 1;
    if (left >= image.width || top >= image.height ||
        !isMenuFace(image.at(left + 2, top + 2)))
      return std::nullopt;
    int right = left + 2, bottom = top + 2;
    while (right < image.width && isMenuFace(image.at(right, top + 2))) ++right;
    while (bottom < image.height && isMenuFace(image.at(left + 2, bottom)))
      ++bottom;
    return X11Session::Rect{left, top, right - left, bottom - top};
  }

  std::optional<X11Session::Rect> waitForMenuAt(int x, int y) const {
    std::optional<X11Session::Rect> menu;
    waitUntil([&] { return (menu = menuAt(x, y)).has_value(); });
    if (!menu) saveForLooking(x_->grab(output_), "no-menu");
    return menu;
  }

  // Until the menu's face has gone from where it was (a lit entry is
  // not face: its other rows are).
  bool waitForMenuGone(const X11Session::Rect &menu) const {
    return waitUntil([&] {
      const Image image = x_->grab(output_);
      int face = 0;
      for (int y = menu.y; y < menu.y + menu.height; ++y)
        for (int x = menu.x; x < menu.x + menu.width; ++x)
          face += isMenuFace(image.at(x, y));
      return face < menu.width * menu.height / 4;
    });
  }

  bool waitForEnd(int status) {
    std::optional<int> ended;
    waitUntil([&] { return (ended = program_->wait(0ms)).has_value(); });
    EXPECT_EQ(ended, std::optional<int>(status)) << programSaid();
    return ended == status;
  }

  Xvfb server_{kWidth + kMargin, kHeight + kMargin};
  ScratchDirectory runtime_;
  std::unique_ptr<Process> compositor_;
  std::unique_ptr<X11Session> x_;
  Window output_ = None;
  std::unique_ptr<Process> program_;
};

TEST_F(WaylandToolkitTest, ShowsTheLitCubeInTheMiddleOfTheWholeOutput) {
  startAndWaitForCube();
}

TEST_F(WaylandToolkitTest, UpEndsTheProgramWithStatus0) {
  ASSERT_NO_FATAL_FAILURE(startAndWaitForCube());
  x_->pressKey(XK_Down, kWidth / 2, kHeight / 2);  // special, but not Up
  x_->pressKey(XK_Up, kWidth / 2, kHeight / 2);
  waitForEnd(0);
}

// How a hand chooses from the menu: the gestures the X11 side has too.
enum class Gesture { clickThenClick, pressDragRelease };

struct MenuCase {
  const char *name;
  Gesture gesture;
  int entry;  // 0: Color Material, 1: Quit
};
void PrintTo(const MenuCase &c, std::ostream *out) { *out << c.name; }

class WaylandMenuTest : public WaylandToolkitTest,
                        public testing::WithParamInterface<MenuCase> {};

TEST_P(WaylandMenuTest, ChoosesTheEntryUnderThePointer) {
  ASSERT_NO_FATAL_FAILURE(startAndWaitForCube());
  const MenuCase &c = GetParam();
  const int x = kWidth / 2, y = kHeight / 2;
  if (c.gesture == Gesture::clickThenClick)
    x_->click(x, y);
  else
    x_->pressButton(x, y);
  const std::optional<X11Session::Rect> menu = waitForMenuAt(x, y);
  ASSERT_TRUE(menu) << "no menu opened at the press";
  EXPECT_GT(menu->width, 60);
  EXPECT_GT(menu->height, 30);
  const auto [entryX, entryY] = entryMiddle(*menu, c.entry);
  if (c.gesture == Gesture::clickThenClick) {
    x_->movePointer(entryX, entryY);
    x_->click(entryX, entryY);
  } else {
    x_->movePointer(entryX, entryY);
    x_->releaseButton(entryX, entryY);
  }
  if (c.entry == 1) {
    waitForEnd(0);
    return;
  }
  EXPECT_TRUE(waitForMenuGone(*menu)) << "the menu stayed open";
  EXPECT_TRUE(waitForColors(*x_, output_)) << "no colour material";
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, WaylandMenuTest,
    testing::Values(
        MenuCase{"ClickThenClickOnColorMaterial", Gesture::clickThenClick, 0},
        MenuCase{"PressDragReleaseOnColorMaterial", Gesture::pressDragRelease,
                 0},
        MenuCase{"ClickThenClickOnQuit", Gesture::clickThenClick, 1},
        MenuCase{"PressDragReleaseOnQuit", Gesture::pressDragRelease, 1}),
    [](const testing::TestParamInfo<MenuCase> &info) {
      return info.param.name;
    });

// Ways to close the menu choosing nothing.
struct DismissCase {
  const char *name;
  Gesture opening;  // a click, or a press held
  void (*dismiss)(const X11Session &x);
};
void PrintTo(const DismissCase &c, std::ostream *out) { *out << c.name; }

class WaylandMenuDismissTest : public WaylandToolkitTest,
                               public testing::WithParamInterface<DismissCase> {
};

TEST_P(WaylandMenuDismissTest, ClosesTheMenuChoosingNothing) {
  ASSERT_NO_FATAL_FAILURE(startAndWaitForCube());
  const int x = kWidth / 2, y = kHeight / 2;
  if (GetParam().opening == Gesture::clickThenClick)
    x_->click(x, y);
  else
    x_->pressButton(x, y);
  const std::optional<X11Session::Rect> menu = waitForMenuAt(x, y);
  ASSERT_TRUE(menu) << "no menu opened at the press";
  GetParam().dismiss(*x_);
  EXPECT_TRUE(waitForMenuGone(*menu)) << "the menu stayed open";
  EXPECT_TRUE(waitForGrey(*x_, output_)) << "something was chosen";
  EXPECT_EQ(program_->wait(0ms), std::nullopt) << "the program ended";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, WaylandMenuDismissTest,
    testing::Values(DismissCase{"Escape", Gesture::clickThenClick,
                                [](const X11Session &x) {
                                  x.pressKey(XK_Escape, kWidth / 2 + 20,
                                             kHeight / 2 + 10);
                                }},
                    DismissCase{"ClickOutside", Gesture::clickThenClick,
                                [](const X11Session &x) { x.click(40, 40); }},
                    DismissCase{
                        "DragOffTheMenu", Gesture::pressDragRelease,
                        [](const X11Session &x) {
                          x.movePointer(kWidth / 2 - 100, kHeight / 2 - 100);
                          x.releaseButton(kWidth / 2 - 100, kHeight / 2 - 100);
                        }}),
    [](const testing::TestParamInfo<DismissCase> &info) {
      return info.param.name;
    });

}  // namespace
