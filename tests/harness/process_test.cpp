// SPDX-License-Identifier: MIT
// The harness's runToEnd, which every test that runs a command to its end
// relies on: what the command wrote and its status, and a command that
// never ends, or leaves its output open behind it, ended by the deadline
// with words rather than hanging the test; and the log of a Process.
#include "process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

#include "scratch_directory.h"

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

// What a command started in the background with its own output (as a
// daemon does) keeps open is none of the command's: it has ended. The
// child, whose process ID it wrote, is ended here.
TEST(RunToEndTest, EndsWithACommandWhoseDetachedChildHasItsOwnOutput) {
  const Finished run = runToEnd(
      {"sh", "-c", "sleep 30 >/dev/null 2>&1 </dev/null & echo $!"}, 5s);
  EXPECT_EQ(run.status, 0) << run.errors;
  ASSERT_TRUE(std::regex_match(run.output, std::regex("[0-9]+\n")))
      << run.output;
  EXPECT_EQ(kill(std::stoi(run.output), SIGKILL), 0) << "the child, gone";
}

INSTANTIATE_TEST_SUITE_P(
    Commands, StuckCommandTest,
    ::testing::Values(Stuck{"NeverEnds", {"sleep", "600"}},
                      // Ends, but what it started holds its output open (as a
                      // server it starts may): the output would never close.
                      Stuck{"LeavesItsOutputOpen",
                            {"sh", "-c", "sleep 10 & exit 0"}}),
    [](const auto &info) { return info.param.name; });

// A program under test writes its log through its standard output and
// error alone: no copy of the log is left open in it for what it starts.
TEST(ProcessTest, HasItsLogAsItsOutputAndNoStrayCopy) {
  const ScratchDirectory folder;
  ASSERT_FALSE(folder.path().empty());
  const std::string log = folder.path() / "log";
  // The shell lists its own descriptors, each with what it points to.
  Process shell({"sh", "-c", "ls -l /proc/$$/fd"}, "", log);
  ASSERT_EQ(shell.wait(10s), 0);
  std::ifstream in(log);
  int copies = 0;
  for (std::string line; std::getline(in, line);)
    if (line.ends_with("-> " + log)) ++copies;
  EXPECT_EQ(copies, 2) << "descriptors on the log, standard output and error "
                          "counted";
}

TEST(ProcessTest, DoesNotStartWhenItsLogCannotBeWritten) {
  const ScratchDirectory folder;
  ASSERT_FALSE(folder.path().empty());
  const std::filesystem::path ran = folder.path() / "ran";
  Process touch({"touch", ran}, "", folder.path() / "missing" / "log");
  EXPECT_EQ(touch.wait(10s), 127);
  EXPECT_FALSE(std::filesystem::exists(ran)) << "it ran without its log";
}

// What the harness was started with of a developer's own session (its
// displays, its compositor) and of the program's backend switch stays out
// of what a test starts; what the test gives reaches it. (Left in, a
// developer's LIGHTING_BACKEND=x11 would put the native desktops'
// programs on X.)
class SessionVariableTest : public ::testing::TestWithParam<const char *> {
 protected:
  void SetUp() override {
    if (const char *value = std::getenv(GetParam())) kept_ = value;
    setenv(GetParam(), "the-developers", 1);
  }
  void TearDown() override {
    if (kept_)
      setenv(GetParam(), kept_->c_str(), 1);
    else
      unsetenv(GetParam());
  }

  // What printenv says of it in a child given `environment`.
  std::string seenBy(const std::vector<std::string> &environment) const {
    const ScratchDirectory folder;
    const std::string log = folder.path() / "log";
    Process child({"sh", "-c", std::string("printenv ") + GetParam() + " || :"},
                  "", log, environment);
    if (child.wait(10s) != 0) return "(not ended)";
    std::ifstream in(log);
    return {std::istreambuf_iterator<char>(in),
            std::istreambuf_iterator<char>()};
  }

 private:
  std::optional<std::string> kept_;
};

TEST_P(SessionVariableTest, ReachesAChildOnlyWhenTheTestGivesIt) {
  EXPECT_EQ(seenBy({}), "");
  EXPECT_EQ(seenBy({std::string(GetParam()) + "=the-tests"}), "the-tests\n");
}

INSTANTIATE_TEST_SUITE_P(Variables, SessionVariableTest,
                         ::testing::Values("DISPLAY", "WAYLAND_DISPLAY",
                                           "WAYLAND_SOCKET",
                                           "LIGHTING_BACKEND"),
                         [](const auto &info) {
                           return std::string(info.param);
                         });

// The harness run with some of its standard descriptors closed (as a
// daemon may run it): the ones a child's output is given land on them,
// and the child still has both its outputs.
struct Closed {
  const char *name;
  std::vector<int> descriptors;
  friend void PrintTo(const Closed &c, std::ostream *out) { *out << c.name; }
};

// Closes them for its lifetime, and opens them again as they were.
class ClosedWhile {
 public:
  explicit ClosedWhile(const std::vector<int> &descriptors) {
    for (const int descriptor : descriptors) {
      // Above the standard ones, which would be taken for the copy.
      saved_.emplace_back(
          descriptor, fcntl(descriptor, F_DUPFD_CLOEXEC, STDERR_FILENO + 1));
      close(descriptor);
    }
  }
  ~ClosedWhile() {
    for (const auto &[descriptor, copy] : saved_) {
      dup2(copy, descriptor);
      close(copy);
    }
  }
  ClosedWhile(const ClosedWhile &) = delete;
  ClosedWhile &operator=(const ClosedWhile &) = delete;

 private:
  std::vector<std::pair<int, int>> saved_;
};

const std::vector<std::string> kBothOutputs = {
    "sh", "-c", "echo written; echo complained >&2"};

class ClosedStandardTest : public ::testing::TestWithParam<Closed> {};

TEST_P(ClosedStandardTest, AProcessHasBothOutputsInItsLog) {
  const ScratchDirectory folder;
  ASSERT_FALSE(folder.path().empty());
  const std::string log = folder.path() / "log";
  std::optional<int> status;
  {
    const ClosedWhile closed(GetParam().descriptors);
    Process shell(kBothOutputs, "", log);
    status = shell.wait(10s);
  }
  EXPECT_EQ(status, 0);
  std::ostringstream logged;
  logged << std::ifstream(log).rdbuf();
  EXPECT_EQ(logged.str(), "written\ncomplained\n");
}

TEST_P(ClosedStandardTest, RunToEndHasBothOutputs) {
  Finished run;
  {
    const ClosedWhile closed(GetParam().descriptors);
    run = runToEnd(kBothOutputs);
  }
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "written\n");
  EXPECT_EQ(run.errors, "complained\n");
}

INSTANTIATE_TEST_SUITE_P(
    Descriptors, ClosedStandardTest,
    ::testing::Values(Closed{"Output", {STDOUT_FILENO}},
                      Closed{"Error", {STDERR_FILENO}},
                      Closed{"InputAndOutput", {STDIN_FILENO, STDOUT_FILENO}}),
    [](const auto &info) { return info.param.name; });

}  // namespace
