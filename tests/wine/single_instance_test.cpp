// SPDX-License-Identifier: MIT
// A second start of the Windows program finds the window by its class,
// brings it forward and ends with 0, with still one window, however close
// together the starts come: the start lock (a named mutex) holds each
// start's lookup back until the window of the start before it carries its
// class.
#include "platform/window_class.h"
#include "wine_fixture.h"

namespace {

class WineSingleInstanceTest : public WineTest {};

// Forward as Windows has it: the foreground window. (Wine 8 asks the X
// server and its window manager nothing when a window of another process
// comes forward: on the X screen the stacking stays as it was.)
TEST_F(WineSingleInstanceTest, ASecondStartBringsTheWindowForwardAndEnds) {
  std::unique_ptr<Process> first;
  const Window window = startAndWaitForCube(first);
  ASSERT_NE(window, None);
  const std::string toolkitWindow =
      std::string(kToolkitWindowClass) + "\t" + kTitle + "\n";
  auto cover = run(windowProbe(), {"cover"});
  ASSERT_TRUE(
      waitUntil([&] { return foregroundWindow() == "Cover\tcover\n"; }, 20s))
      << "the cover did not come forward";

  auto second = startChecked({"a second start"});
  EXPECT_EQ(second->wait(20s), 0);
  EXPECT_EQ(foregroundWindow(), toolkitWindow);
  EXPECT_EQ(x_->windowsTitled(kTitle).size(), 1u);
  EXPECT_FALSE(first->wait(0ms).has_value()) << "the first runs on";
}

class WineStartRoundTest : public WineSingleInstanceTest,
                           public ::testing::WithParamInterface<StartRound> {};

// All starts but one find the window of the one that opened it and end
// with 0. (Forward is the foreground window, which the test above asks.)
TEST_P(WineStartRoundTest, OpensOneWindowAndTheOtherStartsEnd) {
  expectStartRoundsOpenOneWindow(
      *x_, GetParam(), [&](StartGate *gate) { return startChecked({}, gate); },
      30s);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, WineStartRoundTest,
    ::testing::Values(StartRound{"FiveAtOnce", 5, {}, 3},
                      StartRound{"TwoTwentyMsApart", 1, {20}},
                      StartRound{"TwoHundredMsApart", 1, {100}}),
    [](const auto &info) { return info.param.name; });

}  // namespace
