// SPDX-License-Identifier: MIT
// The program's window opens, and the cube shows, when Wine's desktop
// process is slower to start than a program waits for it (10 s): the
// fixture has it started and taking input before the program starts.
// Wine's loss otherwise, on a heavily loaded machine: the program gets no
// display driver and freeglut fails to make its window.
#include "wine_fixture.h"

namespace {

class SlowDesktopTest : public WineTest {
 protected:
  SlowDesktopTest() {
    extraEnvironment_ = {"LD_PRELOAD=" LIGHTING_SLOW_DESKTOP_LIBRARY};
  }
};

TEST_F(SlowDesktopTest, TheCubeShowsWhenWinesDesktopStartsLate) {
  std::unique_ptr<Process> program;
  EXPECT_NE(startAndWaitForCube(program), None);
  EXPECT_FALSE(program->wait(0ms).has_value()) << "it runs on";
}

}  // namespace
