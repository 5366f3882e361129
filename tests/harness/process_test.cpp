// SPDX-License-Identifier: MIT
// The harness's runToEnd, which every test that runs a command to its end
// relies on: what the command wrote and its status, and a command that
// never ends, or leaves its output open behind it, ended by the deadline
// with words rather than hanging the test.
#include "process.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

TEST(RunToEndTest, KeepsWhatTheCommandWroteAndItsStatus) {
  const Finished run =
      runToEnd({"sh", "-c", "echo written; echo complained >&2; exit 3"});
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.output, "written\n");
  EXPECT_EQ(run.errors, "complained\n");
}

TEST(RunToEndTest, SaysSoWhenTheCommandCannotStart) {
  EXPECT_EQ(runToEnd({"/nonexistent/command"}).status, 127);
}

struct Stuck {
  const char *name;
  std::vector<std::string> argv;
  friend void PrintTo(const Stuck &s, std::ostream *out) { *out << s.name; }
};

class StuckCommandTest : public ::testing::TestWithParam<Stuck> {};

TEST_P(StuckCommandTest, IsEndedByTheDeadlineWithWords) {
  const Finished run = runToEnd(GetParam().argv, 100ms);
  EXPECT_EQ(run.status, kNotEnded);
  EXPECT_NE(run.errors.find("did not end within"), std::string::npos)
      << run.errors;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, StuckCommandTest,
    ::testing::Values(Stuck{"NeverEnds", {"sleep", "600"}},
                      // Ends, but what it started holds its output open (as a
                      // server it starts may): the output would never close.
                      Stuck{"LeavesItsOutputOpen",
                            {"sh", "-c", "sleep 10 & exit 0"}}),
    [](const auto &info) { return info.param.name; });

}  // namespace
