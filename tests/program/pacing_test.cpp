// SPDX-License-Identifier: MIT
// The program's frames at the display's pace, on Mesa's software path,
// whose buffer swaps return at once: counted as they reach the screen,
// with the program's own CPU time.
#include "program_fixture.h"

namespace {

TEST_F(ProgramTest, DrawsAtTheDisplaysPaceWithASmallPartOfACore) {
  if (desktop_->kind() == DesktopKind::sway)
    GTEST_SKIP() << "sway gives the window its whole output, and Mesa sends "
                    "a frame that large in pieces, which Damage reports as "
                    "redraws of their own";
  std::unique_ptr<Process> program;
  const Window window = startAndWaitForCube(program);
  ASSERT_NE(window, None);
  expectDisplaysPace(desktop_->display(), window, program->pid());
}

}  // namespace
