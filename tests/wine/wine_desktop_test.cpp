// SPDX-License-Identifier: MIT
// The program's window opens, and the cube shows, however Wine's desktop
// process starts on a heavily loaded machine: later than the 10 s a
// program that starts it waits for it, or lost before it ran (Wine 8's
// ERROR_INTERNAL_ERROR). The fixture starts it, once more where it was
// lost, and waits for it before the program starts. Wine's loss otherwise:
// the program gets no display driver and freeglut fails to make its window.
#include "wine_fixture.h"

namespace {

struct DesktopCase {
  const char *name;
  bool late;  // slow_desktop.cpp, else lost_start.cpp once
  friend void PrintTo(const DesktopCase &c, std::ostream *out) {
    *out << c.name;
  }
};

class WineDesktopTest : public WineTest,
                        public ::testing::WithParamInterface<DesktopCase> {
 protected:
  WineDesktopTest() {
    if (GetParam().late) {
      extraEnvironment_ = {"LD_PRELOAD=" LIGHTING_SLOW_DESKTOP_LIBRARY};
      return;
    }
    extraEnvironment_ = {
        "LD_PRELOAD=" LIGHTING_LOST_START_LIBRARY,
        "LIGHTING_LOST_START=explorer.exe",
        "LIGHTING_LOST_START_MARK=" +
            (prefix_.path().parent_path() / "lost-start").string()};
  }
};

TEST_P(WineDesktopTest, TheCubeShows) {
  std::unique_ptr<Process> program;
  EXPECT_NE(startAndWaitForCube(program), None);
  EXPECT_FALSE(program->wait(0ms).has_value()) << "it runs on";
}

INSTANTIATE_TEST_SUITE_P(Desktops, WineDesktopTest,
                         ::testing::Values(DesktopCase{"StartsLate", true},
                                           DesktopCase{"StartIsLost", false}),
                         [](const auto &info) { return info.param.name; });

}  // namespace
