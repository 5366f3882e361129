// SPDX-License-Identifier: MIT
// One window however fast the starts come: starts at the same moment, a
// double click's worth apart, and starts that are killed or stopped while
// they hold the display's start lock.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <random>

#include "platform/x11/start_lock.h"
#include "program_fixture.h"

namespace {

class SingleInstanceTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (HasFatalFailure()) return;
    x_->watchTopLevels();
  }

  // The process that holds the display's start lock; 0 when none does.
  // Asked of the kernel (F_GETLK), which takes no lock to answer.
  pid_t lockHolder() const {
    const std::string file =
        startLockFile(runtimeDirectory(), *displayKey(desktop_->display()));
    const int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return 0;
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    const bool asked = fcntl(descriptor, F_GETLK, &probe) == 0;
    close(descriptor);
    return asked && probe.l_type != F_UNLCK ? probe.l_pid : 0;
  }
  bool lockHeld() const { return lockHolder() != 0; }
};

class StartRoundTest : public SingleInstanceTest,
                       public ::testing::WithParamInterface<StartRound> {};

// All starts but one find the window of the one that opened it, bring it
// forward and end with 0.
TEST_P(StartRoundTest, OpensOneWindowAndTheOtherStartsBringItForward) {
  expectStartRoundsOpenOneWindow(
      *x_, GetParam(), [&](StartGate *gate) { return start({}, gate); }, 20s,
      [&](Window window, int starts) {
        EXPECT_EQ(x_->activationRequests(window), starts - 1)
            << "each later start brings the window forward";
      });
}

INSTANTIATE_TEST_SUITE_P(
    Starts, StartRoundTest,
    ::testing::Values(StartRound{"FiveAtOnce", 5, {}, 3},
                      StartRound{"TwoFiveMsApart", 1, {5}},
                      StartRound{"TwoTwentyMsApart", 1, {20}},
                      StartRound{"TwoFortyMsApart", 1, {40}},
                      StartRound{"TwoSixtyMsApart", 1, {60}},
                      StartRound{"TwoHundredMsApart", 1, {100}},
                      StartRound{"TwoTwoHundredMsApart", 1, {200}}),
    [](const auto &info) { return info.param.name; });

class KilledStartTest : public SingleInstanceTest,
                        public ::testing::WithParamInterface<int> {};

// A start killed at any point of its start-up leaves the lock free, and
// the next start opens its window without waiting out the lock.
TEST_P(KilledStartTest, LeavesNothingThatHoldsTheNextStartBack) {
  auto killed = start();
  std::this_thread::sleep_for(std::chrono::milliseconds(GetParam()));
  kill(killed->pid(), SIGKILL);
  ASSERT_EQ(killed->wait(5s), 128 + SIGKILL);
  EXPECT_TRUE(waitUntil([&] { return !lockHeld(); }, 2s))
      << "the lock outlived its holder";
  ASSERT_TRUE(waitUntil([&] { return x_->windowsTitled(kTitle).empty(); }));

  auto next = start();
  const auto started = std::chrono::steady_clock::now();
  ASSERT_NE(x_->waitForWindow(kTitle), None);
  EXPECT_LT(std::chrono::steady_clock::now() - started, kStartLockPatience)
      << "the next start waited for the lock";
  EXPECT_FALSE(next->wait(0ms).has_value()) << "it runs with its window";
}

INSTANTIATE_TEST_SUITE_P(AfterMs, KilledStartTest,
                         ::testing::Values(5, 20, 40, 80),
                         [](const auto &info) {
                           return std::to_string(info.param) + "ms";
                         });

// Once its window carries its class, the running program holds no lock: a
// later start finds the window at once, as it would with no lock at all,
// instead of waiting out the holder.
TEST_F(SingleInstanceTest, TheRunningProgramHoldsTheNextStartNotBack) {
  std::unique_ptr<Process> first;
  ASSERT_NE(startAndWaitForCube(first), None);
  EXPECT_EQ(lockHolder(), 0) << "the running program holds the lock still";
  auto second = start();
  EXPECT_EQ(second->wait(kStartLockPatience / 2), 0)
      << "the second start waited for the lock";
}

// A holder stopped before it names its window holds the next start back
// only for a while: that start goes on and opens its own window.
TEST_F(SingleInstanceTest, AStoppedHolderHoldsTheNextStartBackOnlyForAWhile) {
  auto stopped = start();
  ASSERT_TRUE(waitUntil([&] { return lockHeld(); }, 10s));
  kill(stopped->pid(), SIGSTOP);
  ASSERT_TRUE(lockHeld()) << "it named its window before it was stopped";
  ASSERT_TRUE(x_->windowsTitled(kTitle).empty());

  auto next = start();
  const Window window = x_->waitForWindow(kTitle);  // past the patience
  ASSERT_NE(window, None);
  EXPECT_FALSE(next->wait(0ms).has_value()) << "it runs with its window";
  kill(stopped->pid(), SIGKILL);
}

}  // namespace
