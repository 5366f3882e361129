// SPDX-License-Identifier: MIT
// The program's frames at the display's pace, on Mesa's software path,
// whose buffer swaps return at once: counted as they reach the screen,
// with the program's own CPU time.
#include <signal.h>

#include "program_fixture.h"

namespace {

class PacingTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (HasFatalFailure()) return;
    window_ = startAndWaitForCube(program_);
    ASSERT_NE(window_, None);
  }

  std::unique_ptr<Process> program_;
  Window window_ = None;
};

TEST_F(PacingTest, DrawsAtTheDisplaysPaceWithASmallPartOfACore) {
  expectDisplaysPace(desktop_->display(), window_, program_->pid());
}

// A program held up (stopped here, as a busy machine or a debugger may)
// goes on at the display's pace, without a burst of the frames it missed.
TEST_F(PacingTest, MakesUpForNoFramesAfterAStall) {
  FrameWatch frames(desktop_->display(), window_);
  ASSERT_TRUE(frames.ok());
  ASSERT_EQ(kill(program_->pid(), SIGSTOP), 0);
  std::this_thread::sleep_for(1s);  // the stall itself, not a wait for it
  ASSERT_EQ(kill(program_->pid(), SIGCONT), 0);
  const FrameWatch::Count count = frames.countFrames(500ms, 5s);
  std::cout << count.frames << " frames in " << count.seconds.count()
            << " s after the stall\n";
  ASSERT_GT(count.frames, 0) << "no frames after the stall";
  EXPECT_LE(count.perSecond(), 1.1 * kRefreshHz);
}

}  // namespace
