// SPDX-License-Identifier: MIT
// The real program as a native Wayland client, on the native desktop that
// LIGHTING_DESKTOP names (desktop.h: a compositor with no Xwayland, so
// nothing can fall back to X), looked at and used through its output as a
// person would (WaylandScreen).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "desktop.h"
#include "grey_cube.h"
#include "image.h"
#include "native_desktop.h"
#include "process.h"
#include "program_checks.h"
#include "program_driver.h"
#include "sway_commands.h"
#include "wait.h"
#include "xvfb.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 800, kHeight = 600;

// The menu's face: light pixels, unlike anything of the cube or the
// black around it.
bool isMenuFace(Rgb pixel) {
  return pixel.r > 200 && pixel.g > 200 && pixel.b > 200;
}

bool isBlack(Rgb pixel) { return pixel.r == 0 && pixel.g == 0 && pixel.b == 0; }

// Where the program's black ends, from (x, y) on the cube along (dx, dy):
// out of the cube, then across the black to the content's edge. None
// where no pure black follows the cube, as when the window is still
// fading in over the desktop's backdrop.
std::optional<std::pair<int, int>> endOfBlack(const Image &image, int x, int y,
                                              int dx, int dy) {
  const auto inside = [&](int x, int y) {
    return x >= 0 && x < image.width && y >= 0 && y < image.height;
  };
  while (inside(x, y) && !isBlack(image.at(x, y))) x += dx, y += dy;
  if (!inside(x, y)) return std::nullopt;
  while (inside(x + dx, y + dy) && isBlack(image.at(x + dx, y + dy)))
    x += dx, y += dy;
  return std::pair{x, y};
}

// The window as it stays: pure black all around the cube. mutter zooms
// and fades in a new window (its default plugin's map effect, which
// GNOME's enable-animations does not stop); a press during it is taken
// through the zoom, some pixels off the point where the window ends up,
// and the cube's pixels then are not where it stays.
bool showsTheWholeWindow(const Image &image, const X11Session::Rect &cube) {
  const int x = cube.x + cube.width / 2, y = cube.y + cube.height / 2;
  return endOfBlack(image, x, y, 0, -1) && endOfBlack(image, x, y, -1, 0) &&
         endOfBlack(image, x, y, 1, 0) && endOfBlack(image, x, y, 0, 1);
}

class NativeWaylandTest : public testing::Test {
 protected:
  NativeWaylandTest() : NativeWaylandTest(kWidth, kHeight) {}
  // The outputs are sized by the Xvfb they are shown on (desktop.h).
  NativeWaylandTest(int width, int height) : server_(width, height) {}

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(startNativeDesktopUnderTest(server_, desktop_));
  }

  WaylandScreen &screen() const { return *desktop_->screen(); }
  const fs::path log() const { return scratch_.path() / "program.log"; }

  // Starts the program, with `variables` ("NAME=VALUE") besides the
  // desktop's, and waits for the grey cube; its centre, where a hand
  // clicks, is then cube_'s.
  void startAndWaitForCube(const std::vector<std::string> &variables = {}) {
    std::vector<std::string> environment = desktop_->programEnvironment();
    environment.insert(environment.end(), variables.begin(), variables.end());
    program_ = std::make_unique<Process>(
        std::vector<std::string>{programPath()}, "", log(), environment);
    Image image;
    const bool grey = waitUntil([&] {
      image = screen().grab();
      return showsGreyCube(image, cube_) && showsTheWholeWindow(image, cube_);
    });
    if (!grey) {
      saveForLooking(image, "output");
      FAIL() << "the grey cube did not show; the program said: " << said();
    }
  }

  std::string said() const { return runToEnd({"cat", log()}).output; }

  // How the cube looks where it was first drawn: the compositor's own
  // pixels (sway's title bar) are not the program's.
  Look cubeLook() const {
    const Image image = screen().grab();
    Image cube;
    for (int y = cube_.y; y < std::min(cube_.y + cube_.height, image.height);
         ++y)
      for (int x = cube_.x; x < std::min(cube_.x + cube_.width, image.width);
           ++x)
        cube.pixels.push_back(image.at(x, y));
    return lookOf(cube);
  }

  bool waitForColors() const {
    return waitUntil([&] {
      const Look look = cubeLook();
      return look.pure > 1000 && look.grey == 0;
    });
  }

  bool waitForGrey() const {
    return waitUntil([&] {
      const Look look = cubeLook();
      return look.grey > 1000 && look.pure == 0;
    });
  }

  // The menu whose corner is at the press at (x, y): its rectangle, found
  // from its face; nothing if it is not there. A face smaller than a
  // pointer's arrow is the arrow's white, still at the press where the
  // compositor draws it (weston) before it follows the move off.
  std::optional<X11Session::Rect> menuAt(int x, int y) const {
    const Image image = screen().grab();
    const int left = x + 1, top = y + 1;  // inside its one-pixel border
    if (left + 2 >= image.width || top + 2 >= image.height ||
        !isMenuFace(image.at(left + 2, top + 2)))
      return std::nullopt;
    int right = left + 2, bottom = top + 2;
    while (right < image.width && isMenuFace(image.at(right, top + 2))) ++right;
    while (bottom < image.height && isMenuFace(image.at(left + 2, bottom)))
      ++bottom;
    constexpr int kArrow = 24;  // more than an arrow's white is wide or tall
    if (right - left < kArrow || bottom - top < kArrow) return std::nullopt;
    return X11Session::Rect{left, top, right - left, bottom - top};
  }

  // The pointer goes off it first, up and left (a drag, if the button is
  // held): where a compositor draws the pointer on its output (sway), the
  // arrow would hide the menu's corner, twice as far at a scale of 2.
  std::optional<X11Session::Rect> waitForMenuAt(int x, int y) const {
    screen().movePointer(x - 48, y - 48);
    std::optional<X11Session::Rect> menu;
    waitUntil([&] { return (menu = menuAt(x, y)).has_value(); });
    if (!menu) saveForLooking(screen().grab(), "no-menu");
    return menu;
  }

  // Until the menu's face has gone from where it was (a lit entry is not
  // face: its other rows are).
  bool waitForMenuGone(const X11Session::Rect &menu) const {
    return waitUntil([&] {
      const Image image = screen().grab();
      if (image.pixels.empty()) return false;
      int face = 0;
      for (int y = menu.y; y < menu.y + menu.height; ++y)
        for (int x = menu.x; x < menu.x + menu.width; ++x)
          face += isMenuFace(image.at(x, y));
      return face < menu.width * menu.height / 4;
    });
  }

  void expectEnd(int status) {
    std::optional<int> ended;
    waitUntil([&] { return (ended = program_->wait(0ms)).has_value(); });
    EXPECT_EQ(ended, std::optional<int>(status)) << said();
  }

  int middleX() const { return cube_.x + cube_.width / 2; }
  int middleY() const { return cube_.y + cube_.height / 2; }

  // Until the cube is drawn in the middle of the `area` of the output, as
  // tall as a third of it at least.
  bool waitForCubeCentredIn(const X11Session::Rect &area) const {
    X11Session::Rect cube;
    const bool centred = waitUntil([&] {
      cube = drawnPart(screen().grab(), area);
      return std::abs(cube.x + cube.width / 2 - (area.x + area.width / 2)) <
                 area.width / 20 &&
             std::abs(cube.y + cube.height / 2 - (area.y + area.height / 2)) <
                 area.height / 20 &&
             cube.height > area.height / 3;
    });
    if (!centred) saveForLooking(screen().grab(), "output");
    EXPECT_TRUE(centred) << "the cube is at " << cube.x << ", " << cube.y
                         << ", " << cube.width << " x " << cube.height
                         << "; the program said: " << said();
    return centred;
  }

  Xvfb server_;
  ScratchDirectory scratch_;
  std::unique_ptr<Desktop> desktop_;  // gone before its server
  std::unique_ptr<Process> program_;  // and the program before it
  X11Session::Rect cube_;
};

TEST_F(NativeWaylandTest, OpensItsWindowWithTheLitCube) {
  startAndWaitForCube();
}

// Where the compositor gives the window the whole output (weston's kiosk
// shell, sway's tiling), after a first size of the program's own: the
// cube is drawn in the middle of it, as tall as its height makes it, once
// reshaped to each size the compositor gives, in buffer pixels.
TEST_F(NativeWaylandTest, FillsTheOutputItIsGiven) {
  ASSERT_NO_FATAL_FAILURE(startAndWaitForCube());
  waitForCubeCentredIn({0, 0, kWidth, kHeight});
}

// An output narrower than the program's own first size (300 x 300), as a
// handheld's 240 x 320: the window's first buffer is already of the size
// the compositor gives (weston's kiosk shell ends a client whose buffer is
// larger than its fullscreen size).
class NativeSmallOutputTest : public NativeWaylandTest {
 protected:
  static constexpr int kSmallWidth = 240, kSmallHeight = 320;
  // weston's output is the Xvfb's screen less 8 each way (desktop.h).
  NativeSmallOutputTest()
      : NativeWaylandTest(kSmallWidth + 8, kSmallHeight + 8) {}
};

TEST_F(NativeSmallOutputTest, ShowsTheLitCubeInItsMiddle) {
  ASSERT_NO_FATAL_FAILURE(startAndWaitForCube());
  const Image image = screen().grab();
  waitForCubeCentredIn({0, 0, image.width, image.height});
  EXPECT_EQ(program_->wait(0ms), std::nullopt) << said();
}

TEST_F(NativeWaylandTest, UpEndsTheProgramWithStatus0) {
  ASSERT_NO_FATAL_FAILURE(startAndWaitForCube());
  screen().movePointer(middleX(), middleY());
  screen().pressKey("Down");  // a special key, not Up
  EXPECT_EQ(program_->wait(0ms), std::nullopt);
  // A virtual keyboard's first key can come before the program has the
  // keymap (sway): Up again until it ends.
  waitUntil([&] {
    screen().pressKey("Up");
    return program_->wait(100ms).has_value();
  });
  expectEnd(0);
}

// libdecor's plugin brings cairo, Pango and its shadow's blur to a start.
// A window shown fullscreen from its first configure, as on weston's
// kiosk shell (which draws no frame either), shows no frame and loads
// none; a framed one loads it (NativeFrameTest). On the kiosk shell only.
TEST_F(NativeWaylandTest, ItsFullscreenWindowLoadsNoFramePlugin) {
  ASSERT_NO_FATAL_FAILURE(startAndWaitForCube());
  std::ifstream maps("/proc/" + std::to_string(program_->pid()) + "/maps");
  std::string line, plugin;
  while (std::getline(maps, line))
    if (line.find("/libdecor/plugins") != std::string::npos) plugin = line;
  EXPECT_EQ(plugin, "");
}

// Where libdecor frames the window (weston's desktop shell, mutter), EGL
// starts on a thread of its own meanwhile: its failure there still ends
// the program with its message, neither a crash nor a hang, as it does on
// the main thread elsewhere. GLVND finds no vendor's library at all where
// it is told of none but a missing file.
TEST_F(NativeWaylandTest, WithoutEglItSaysSoAndEndsWithStatus1) {
  std::vector<std::string> environment = desktop_->programEnvironment();
  environment.push_back("__EGL_VENDOR_LIBRARY_FILENAMES=" +
                        (scratch_.path() / "no-vendor.json").string());
  program_ = std::make_unique<Process>(std::vector<std::string>{programPath()},
                                       "", log(), environment);
  expectEnd(1);
  EXPECT_NE(said().find("lighting: EGL cannot draw on this Wayland compositor"),
            std::string::npos)
      << said();
}

// How a hand chooses from the menu: the gestures of the X11 side too, and
// a finger's taps, as the left button (where the hand has touch: kwin).
enum class Gesture { clickThenClick, pressDragRelease, tapThenTap };

struct MenuCase {
  const char *name;
  Gesture gesture;
  int entry;  // 0: Color Material, 1: Quit
};
void PrintTo(const MenuCase &c, std::ostream *out) { *out << c.name; }

class NativeMenuTest : public NativeWaylandTest,
                       public testing::WithParamInterface<MenuCase> {};

TEST_P(NativeMenuTest, ChoosesTheEntryUnderThePointer) {
  ASSERT_NO_FATAL_FAILURE(startAndWaitForCube());
  const MenuCase &c = GetParam();
  const int x = middleX(), y = middleY();
  if (c.gesture == Gesture::clickThenClick)
    screen().click(x, y);
  else if (c.gesture == Gesture::pressDragRelease)
    screen().pressButton(x, y);
  else if (!screen().tap(x, y))
    GTEST_SKIP() << "the desktop's hand has no touch";
  const std::optional<X11Session::Rect> menu = waitForMenuAt(x, y);
  ASSERT_TRUE(menu) << "no menu opened at the press; the program said: "
                    << said();
  EXPECT_GT(menu->width, 60);
  EXPECT_GT(menu->height, 30);
  const auto [entryX, entryY] = entryMiddle(*menu, c.entry);
  screen().movePointer(entryX, entryY);
  if (c.gesture == Gesture::clickThenClick)
    screen().click(entryX, entryY);
  else if (c.gesture == Gesture::pressDragRelease)
    screen().releaseButton(entryX, entryY);
  else
    screen().tap(entryX, entryY);
  if (c.entry == 1) {
    expectEnd(0);
    return;
  }
  EXPECT_TRUE(waitForMenuGone(*menu)) << "the menu stayed open";
  EXPECT_TRUE(waitForColors()) << "no colour material";
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, NativeMenuTest,
    testing::Values(
        MenuCase{"ClickThenClickOnColorMaterial", Gesture::clickThenClick, 0},
        MenuCase{"PressDragReleaseOnColorMaterial", Gesture::pressDragRelease,
                 0},
        MenuCase{"ClickThenClickOnQuit", Gesture::clickThenClick, 1},
        MenuCase{"PressDragReleaseOnQuit", Gesture::pressDragRelease, 1},
        MenuCase{"TapThenTapOnColorMaterial", Gesture::tapThenTap, 0},
        MenuCase{"TapThenTapOnQuit", Gesture::tapThenTap, 1}),
    [](const testing::TestParamInfo<MenuCase> &info) {
      return info.param.name;
    });

// Ways to close the menu choosing nothing, at a point off it: up and left
// of the press, where the menu (its corner at the press) never is.
struct DismissCase {
  const char *name;
  Gesture opening;  // a click, or a press held
  void (*dismiss)(WaylandScreen &screen, int offX, int offY);
};
void PrintTo(const DismissCase &c, std::ostream *out) { *out << c.name; }

class NativeMenuDismissTest : public NativeWaylandTest,
                              public testing::WithParamInterface<DismissCase> {
};

TEST_P(NativeMenuDismissTest, ClosesTheMenuChoosingNothing) {
  ASSERT_NO_FATAL_FAILURE(startAndWaitForCube());
  const int x = middleX(), y = middleY();
  if (GetParam().opening == Gesture::clickThenClick)
    screen().click(x, y);
  else
    screen().pressButton(x, y);
  const std::optional<X11Session::Rect> menu = waitForMenuAt(x, y);
  ASSERT_TRUE(menu) << "no menu opened at the press; the program said: "
                    << said();
  GetParam().dismiss(screen(), x - cube_.width / 3, y - cube_.height / 3);
  EXPECT_TRUE(waitForMenuGone(*menu)) << "the menu stayed open";
  EXPECT_TRUE(waitForGrey())
      << "something was chosen; the program said: " << said();
  EXPECT_EQ(program_->wait(0ms), std::nullopt) << "the program ended";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, NativeMenuDismissTest,
    testing::Values(DismissCase{"Escape", Gesture::clickThenClick,
                                [](WaylandScreen &screen, int, int) {
                                  screen.pressKey("Escape");
                                }},
                    DismissCase{"ClickOutside", Gesture::clickThenClick,
                                [](WaylandScreen &screen, int x, int y) {
                                  screen.click(x, y);
                                }},
                    DismissCase{"DragOffTheMenu", Gesture::pressDragRelease,
                                [](WaylandScreen &screen, int x, int y) {
                                  screen.movePointer(x, y);
                                  screen.releaseButton(x, y);
                                }}),
    [](const testing::TestParamInfo<DismissCase> &info) {
      return info.param.name;
    });

// The least share, of the changes from one pixel to the next in `area`,
// that falls on each column (or row) of every `period`. A picture
// stretched without blending by `period` / n (kwin's QPainter output at
// 3/2, sway's at 2/1) repeats one pixel in every `period`, so it never
// changes on one of them; one drawn at the device's pixels changes on all
// alike.
double leastShareOfChangesPerPeriod(const Image &image,
                                    const X11Session::Rect &area, int period,
                                    bool alongRows) {
  std::vector<int> changes(period);
  const int right = std::min(area.x + area.width, image.width);
  const int bottom = std::min(area.y + area.height, image.height);
  for (int y = std::max(area.y, 1); y < bottom; ++y)
    for (int x = std::max(area.x, 1); x < right; ++x) {
      const Rgb before = alongRows ? image.at(x - 1, y) : image.at(x, y - 1);
      if (image.at(x, y) != before) ++changes[(alongRows ? x : y) % period];
    }
  int all = 0;
  for (const int some : changes) all += some;
  if (all == 0) return 0;
  return double(*std::min_element(changes.begin(), changes.end())) / all;
}

// A picture stretched with blending (another compositor's GL) shades the
// edge between the black around the cube and its faces: the share of
// rows whose first lit pixel is darker than the face two pixels further
// in (where two faces meet at the silhouette, either may be the darker).
double shareOfBlendedEdges(const Image &image, const X11Session::Rect &area) {
  const auto light = [](Rgb pixel) { return pixel.r + pixel.g + pixel.b; };
  int rows = 0, blended = 0;
  const int bottom = std::min(area.y + area.height, image.height);
  for (int y = std::max(area.y, 0); y < bottom; ++y)
    for (int x = std::max(area.x - 8, 0); x + 2 < image.width; ++x)
      if (image.at(x, y) != Rgb{}) {
        ++rows;
        blended += light(image.at(x, y)) * 5 < light(image.at(x + 2, y)) * 4;
        break;
      }
  return rows == 0 ? 1 : double(blended) / rows;
}

// The desktops whose output has a scale other than 1, and how a picture
// stretched to it would repeat its pixels.
struct ScaledDesktop {
  DesktopKind kind;
  int scaleIn120ths;
  int period;  // the scale's numerator, in lowest terms
};
constexpr ScaledDesktop kScaledDesktops[] = {
    // wp_fractional_scale_v1 and wp_viewporter
    {DesktopKind::kwinNativeScaled, 180, 3},
    // wl_output's scale: an integer buffer scale
    {DesktopKind::swayNativeScaled, 240, 2},
};

// The window's buffer has the device's pixels, on an output at a scale.
class NativeScaleTest : public NativeWaylandTest {
 protected:
  void SetUp() override {
    for (const ScaledDesktop &desktop : kScaledDesktops)
      if (desktopKindUnderTest() == desktop.kind) scaled_ = desktop;
    if (scaled_.scaleIn120ths == 0) GTEST_SKIP() << "an output at a scale";
    NativeWaylandTest::SetUp();
  }

  // Until `area` changes on each of `period` columns and rows alike (the
  // turning cube's edges at a slant), with `edges`: its silhouette
  // unblended.
  void expectDrawnAtTheDevicesPixels(const X11Session::Rect &area,
                                     const char *what, bool edges) const {
    Image image;
    double columns = 0, rows = 0, blended = 0;
    const double even = 0.45 / scaled_.period;  // of 1 / period
    const bool sharp = waitUntil([&] {
      image = screen().grab();
      columns = leastShareOfChangesPerPeriod(image, area, scaled_.period, true);
      rows = leastShareOfChangesPerPeriod(image, area, scaled_.period, false);
      blended = edges ? shareOfBlendedEdges(image, area) : 0;
      return columns > even && rows > even && blended < 0.25;
    });
    if (!sharp) saveForLooking(image, what);
    EXPECT_TRUE(sharp) << what << ": of its changes, " << columns
                       << " at least on each of " << scaled_.period
                       << " columns, " << rows << " of its rows; " << blended
                       << " of its rows' edges blended";
  }

  // Until reshape has got the window's logical size times the scale (the
  // toolkit says so with LIGHTING_REPORT_SIZES).
  void expectReshapedAtTheScale() const {
    const std::regex report(
        "reshape ([0-9]+) x ([0-9]+): window ([0-9]+) x ([0-9]+) at ([0-9]+)");
    std::smatch last;
    std::string words;
    const auto number = [&](int group) { return std::stoi(last[group]); };
    waitUntil([&] {
      words = said();
      for (auto match =
               std::sregex_iterator(words.begin(), words.end(), report);
           match != std::sregex_iterator(); ++match)
        last = *match;
      return !last.empty() && number(5) == scaled_.scaleIn120ths;
    });
    ASSERT_FALSE(last.empty()) << "no size reported: " << words;
    EXPECT_EQ(number(5), scaled_.scaleIn120ths) << words;
    EXPECT_GT(number(3), 0);
    EXPECT_EQ(number(1), (number(3) * scaled_.scaleIn120ths + 60) / 120)
        << words;
    EXPECT_EQ(number(2), (number(4) * scaled_.scaleIn120ths + 60) / 120)
        << words;
  }

  // Where the cube turns, past its first pose's square.
  X11Session::Rect aroundTheCube() const {
    return {cube_.x - cube_.width / 4, cube_.y - cube_.height / 4,
            cube_.width * 3 / 2, cube_.height * 3 / 2};
  }

  ScaledDesktop scaled_{};
};

// Reshape gets the buffer's size, the window's logical size times the
// scale (the toolkit says so with LIGHTING_REPORT_SIZES), once the scale
// is known (the integer one comes once the window is on its output), and
// the cube is drawn at those pixels, not stretched by the compositor.
TEST_F(NativeScaleTest, DrawsTheCubeAtTheDevicesPixels) {
  ASSERT_NO_FATAL_FAILURE(startAndWaitForCube({"LIGHTING_REPORT_SIZES=1"}));
  expectReshapedAtTheScale();
  expectDrawnAtTheDevicesPixels(aroundTheCube(), "cube", true);
}

// The menu's text is drawn at the device's pixels too, and the menu opens
// at the press and chooses by logical points (NativeMenuTest runs here).
TEST_F(NativeScaleTest, DrawsTheMenuAtTheDevicesPixels) {
  ASSERT_NO_FATAL_FAILURE(startAndWaitForCube());
  const int x = middleX(), y = middleY();
  screen().click(x, y);
  const std::optional<X11Session::Rect> menu = waitForMenuAt(x, y);
  ASSERT_TRUE(menu) << "no menu opened at the press";
  expectDrawnAtTheDevicesPixels(*menu, "menu", false);
}

// The output's scale changed while the program runs (sway's `output ...
// scale 2`, as a user's display settings do): the window is resized and
// reshaped to its new device pixels, and drawn at them.
class NativeScaleChangeTest : public NativeScaleTest {
 protected:
  void SetUp() override {
    if (desktopKindUnderTest() != DesktopKind::swayNative)
      GTEST_SKIP() << "sway's output command";
    NativeWaylandTest::SetUp();
    scaled_ = {DesktopKind::swayNative, 240, 2};
  }
};

TEST_F(NativeScaleChangeTest, DrawsAnewAtTheOutputsNewScale) {
  ASSERT_NO_FATAL_FAILURE(startAndWaitForCube({"LIGHTING_REPORT_SIZES=1"}));
  const Finished scaled =
      swaymsg(*desktop_, {"output", "HEADLESS-1", "scale", "2"});
  ASSERT_EQ(scaled.status, 0) << scaled.errors << scaled.output;
  expectReshapedAtTheScale();
  // The window fills the same output: the cube's device pixels are alike.
  expectDrawnAtTheDevicesPixels(aroundTheCube(), "cube", true);
}

// sway's own word on its windows, and its commands (sway_commands.h).
class NativeSwayTest : public NativeWaylandTest {
 protected:
  void SetUp() override {
    if (desktopKindUnderTest() != DesktopKind::swayNative)
      GTEST_SKIP() << "sway's own commands";
    NativeWaylandTest::SetUp();
  }

  Finished swaymsg(const std::vector<std::string> &arguments) const {
    return ::swaymsg(*desktop_, arguments);
  }
};

TEST_F(NativeSwayTest, ListsAnXdgToplevelNamedForTheDesktopEntry) {
  ASSERT_NO_FATAL_FAILURE(startAndWaitForCube());
  const std::string views = swaymsg({"-t", "get_tree"}).output;
  EXPECT_NE(views.find("\"name\": \"" + kTitle + "\""), std::string::npos)
      << views;
  EXPECT_NE(views.find("\"app_id\": \"io.github.lighting_demo.Lighting\""),
            std::string::npos)
      << views;
  EXPECT_NE(views.find("\"shell\": \"xdg_shell\""), std::string::npos);
}

// A floating window resized by the compositor once it is mapped: the
// cube is drawn again in the middle of the new size.
TEST_F(NativeSwayTest, DrawsTheCubeAnewAtTheSizeItIsResizedTo) {
  ASSERT_NO_FATAL_FAILURE(startAndWaitForCube());
  const Finished resized = swaymsg({"[app_id=io.github.lighting_demo.Lighting]",
                                    "floating enable, resize set 360 200, "
                                    "move position 20 20"});
  ASSERT_EQ(resized.status, 0) << resized.errors << resized.output;
  // Within sway's frame: its borders and title bar are a few pixels.
  waitForCubeCentredIn({20, 20, 360, 240});
}

// Closing the window from the compositor, as its close button or a key
// binding does: status 0, as on X11.
TEST_F(NativeSwayTest, ClosingTheWindowEndsTheProgramWithStatus0) {
  ASSERT_NO_FATAL_FAILURE(startAndWaitForCube());
  const Finished kill = swaymsg({"kill"});
  ASSERT_EQ(kill.status, 0) << kill.errors;
  expectEnd(0);
}

// mutter's own shortcut to close the focused window (Alt+F4, GNOME's
// default), as a person closes it there: status 0, as on X11.
class NativeMutterTest : public NativeWaylandTest {
 protected:
  void SetUp() override {
    if (desktopKindUnderTest() != DesktopKind::mutterNative)
      GTEST_SKIP() << "mutter's own shortcuts";
    NativeWaylandTest::SetUp();
  }
};

TEST_F(NativeMutterTest, ItsCloseShortcutEndsTheProgramWithStatus0) {
  ASSERT_NO_FATAL_FAILURE(startAndWaitForCube());
  screen().movePointer(middleX(), middleY());
  // Until the window has the keyboard and takes it.
  waitUntil([&] {
    return !screen().pressKeys({"Alt_L", "F4"}) ||
           program_->wait(100ms).has_value();
  });
  expectEnd(0);
}

// The frame the program draws itself (libdecor's) where the compositor
// draws none (no xdg-decoration: mutter; weston's kiosk shell shows its
// one window fullscreen, without one): a title bar above the window's
// content, the title on it, its buttons at its right end.
class NativeFrameTest : public NativeWaylandTest {
 protected:
  static constexpr int kFirstSize = 300;  // GLUT's default window, square

  void SetUp() override {
    const std::optional<DesktopKind> kind = desktopKindUnderTest();
    if (kind != DesktopKind::mutterNative &&
        kind != DesktopKind::westonDesktopNative)
      GTEST_SKIP() << "the compositor draws the frame, or shows none";
    NativeWaylandTest::SetUp();
  }

  // The content (the black around the cube) and the title bar above it,
  // once the bar is there: its rows, across the content's width, of the
  // colour the bar has at its left end, above the content's top row.
  struct Framed {
    X11Session::Rect content, bar;
    Rgb face;  // the bar's own colour
  };
  std::optional<Framed> framed(const Image &image) const {
    const X11Session::Rect cube =
        drawnPart(image, {0, 0, image.width, image.height});
    if (cube.width <= 0 || cube.height <= 0) return std::nullopt;
    const int midX = cube.x + cube.width / 2, midY = cube.y + cube.height / 2;
    const auto up = endOfBlack(image, midX, midY, 0, -1);
    const auto leftEnd = endOfBlack(image, midX, midY, -1, 0);
    const auto rightEnd = endOfBlack(image, midX, midY, 1, 0);
    const auto down = endOfBlack(image, midX, midY, 0, 1);
    if (!up || !leftEnd || !rightEnd || !down) return std::nullopt;
    const int top = up->second, left = leftEnd->first;
    const int right = rightEnd->first, bottom = down->second;
    if (top < 1 || right - left < 60) return std::nullopt;
    const Rgb face = image.at(left + 1, top - 1);
    int barTop = top - 1;
    while (barTop > 0 && image.at(left + 1, barTop - 1) == face) --barTop;
    if (top - barTop < 12 || top - barTop > 64) return std::nullopt;
    return Framed{{left, top, right - left + 1, bottom - top + 1},
                  {left, barTop, right - left + 1, top - barTop},
                  face};
  }

  std::optional<Framed> waitForFrame() const {
    std::optional<Framed> frame;
    if (!waitUntil(
            [&] { return (frame = framed(screen().grab())).has_value(); }))
      saveForLooking(screen().grab(), "no-frame");
    return frame;
  }

  // The pixels drawn on the bar (the title's letters, the buttons'
  // symbols: far from its colour, whether the window is active or not),
  // in its columns from `from` to `to` (excluded).
  static int drawnOnBar(const Image &image, const Framed &frame, int from,
                        int to) {
    const auto far = [](int a, int b) { return std::abs(a - b) > 48; };
    const Rgb face = frame.face;
    int drawn = 0;
    for (int y = frame.bar.y; y < frame.bar.y + frame.bar.height; ++y)
      for (int x = from; x < to; ++x) {
        const Rgb c = image.at(x, y);
        drawn += far(c.r, face.r) || far(c.g, face.g) || far(c.b, face.b);
      }
    return drawn;
  }

  // The middle of the bar's `index`th symbol from its right end (0: the
  // close button's): the symbols are groups of columns drawn on, apart by
  // more than a few columns.
  static std::optional<std::pair<int, int>> buttonMiddle(const Image &image,
                                                         const Framed &frame,
                                                         int index) {
    constexpr int kGap = 4;
    const X11Session::Rect &bar = frame.bar;
    int group = -1, groupRight = -1, gap = kGap;
    for (int x = bar.x + bar.width - 1; x >= bar.x; --x) {
      const bool drawn = drawnOnBar(image, frame, x, x + 1) > 0;
      if (drawn && gap >= kGap) ++group, groupRight = x;
      gap = drawn ? 0 : gap + 1;
      if (group == index && gap == kGap)
        return std::pair{(x + kGap + groupRight) / 2, bar.y + bar.height / 2};
    }
    return std::nullopt;
  }
};

TEST_F(NativeFrameTest, DrawsATitleBarWithTheTitleAboveItsContent) {
  ASSERT_NO_FATAL_FAILURE(startAndWaitForCube());
  const std::optional<Framed> frame = waitForFrame();
  ASSERT_TRUE(frame) << "no title bar above the window's content";
  const Image image = screen().grab();
  // The title, centred, on the half of the bar the buttons leave alone.
  EXPECT_GT(drawnOnBar(image, *frame, frame->bar.x,
                       frame->bar.x + frame->bar.width / 2),
            40)
      << "no title on the bar";
  EXPECT_TRUE(buttonMiddle(image, *frame, 0)) << "no close button";
  // The content is the program's first size (GLUT's default), the bar
  // outside it.
  EXPECT_EQ(frame->content.width, kFirstSize);
  EXPECT_EQ(frame->content.height, kFirstSize);
}

TEST_F(NativeFrameTest, ItsCloseButtonEndsTheProgramWithStatus0) {
  ASSERT_NO_FATAL_FAILURE(startAndWaitForCube());
  const std::optional<Framed> frame = waitForFrame();
  ASSERT_TRUE(frame) << "no title bar above the window's content";
  const auto close = buttonMiddle(screen().grab(), *frame, 0);
  ASSERT_TRUE(close) << "no close button";
  screen().movePointer(close->first, close->second);
  screen().click(close->first, close->second);
  expectEnd(0);
}

// A drag from a press near the content's corner onto the bar, over where
// the menu's first entry would be were the bar's points the content's,
// chooses nothing: the bar is the frame's, not the window's.
TEST_F(NativeFrameTest, ADragOntoTheBarChoosesNothing) {
  ASSERT_NO_FATAL_FAILURE(startAndWaitForCube());
  const std::optional<Framed> frame = waitForFrame();
  ASSERT_TRUE(frame) << "no title bar above the window's content";
  const int x = frame->content.x + 8, y = frame->content.y + 8;
  screen().pressButton(x, y);
  const std::optional<X11Session::Rect> menu = waitForMenuAt(x, y);
  ASSERT_TRUE(menu) << "no menu opened at the press";
  const int barX = x + menu->width / 4;
  const int barY = frame->bar.y + frame->bar.height - 4;
  screen().movePointer(barX, barY);
  screen().releaseButton(barX, barY);
  EXPECT_TRUE(waitForMenuGone(*menu)) << "the menu stayed open";
  EXPECT_TRUE(waitForGrey()) << "something was chosen";
  EXPECT_EQ(program_->wait(0ms), std::nullopt) << "the program ended";
}

// Maximized by its button (the second from the right), the content is the
// output below the bar, with the cube in its middle; restored by it, the
// content is as large as it first was: the program is given the
// content's size each time, not the frame's (a picture as tall as the
// frame would reach past the content by the bar's height).
TEST_F(NativeFrameTest, MaximizedAndRestoredByItsButtonItDrawsTheContent) {
  ASSERT_NO_FATAL_FAILURE(startAndWaitForCube());
  const std::optional<Framed> first = waitForFrame();
  ASSERT_TRUE(first) << "no title bar above the window's content";
  std::optional<Framed> now;
  const auto clickMaximize = [&] {
    const auto button = buttonMiddle(screen().grab(), *now, 1);
    ASSERT_TRUE(button) << "no maximize button";
    screen().movePointer(button->first, button->second);
    screen().click(button->first, button->second);
  };
  now = first;
  ASSERT_NO_FATAL_FAILURE(clickMaximize());
  // Compositors animate the change: the frames in between are neither.
  EXPECT_TRUE(waitUntil([&] {
    now = framed(screen().grab());
    return now && now->content.width == screen().width() &&
           now->content.y + now->content.height == screen().height();
  })) << "not maximized";
  ASSERT_TRUE(now) << "no frame";
  waitForCubeCentredIn(now->content);
  ASSERT_NO_FATAL_FAILURE(clickMaximize());
  EXPECT_TRUE(waitUntil([&] {
    now = framed(screen().grab());
    return now && now->content.width == first->content.width &&
           now->content.height == first->content.height;
  })) << "not restored to "
      << first->content.width << " x " << first->content.height
      << "; the content is "
      << (now ? std::to_string(now->content.width) + " x " +
                    std::to_string(now->content.height)
              : "not found");
  if (!now) saveForLooking(screen().grab(), "restored");
  ASSERT_TRUE(now) << "no frame";
  waitForCubeCentredIn(now->content);
}

}  // namespace
