// SPDX-License-Identifier: MIT
// The real program against bad input and a failing machine: odd command
// lines, odd paths, no display, a display that goes away. It runs as usual,
// or the toolkit reports its own error and the process ends; never a crash
// or a hang.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "program_fixture.h"
#include "scratch_directory.h"

namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path &file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RobustnessTest : public ProgramTest {
 protected:
  // Runs the program until its window shows the cube, closes it, and
  // expects status 0.
  void expectRunsAndCloses(const std::vector<std::string> &argv) {
    Process program(argv, server_.display(), "", environment());
    const Window window = x_->waitForWindow(kTitle);
    ASSERT_NE(window, None) << "no window";
    EXPECT_TRUE(waitForGrey(*x_, window));
    x_->requestClose(window);
    EXPECT_EQ(program.wait(10s), 0);
  }

  ScratchDirectory scratch_;
};

struct BadCommandLine {
  const char *name;
  std::vector<std::string> arguments;
  const char *toolkitError;  // what the toolkit says, or null: it runs
  friend void PrintTo(const BadCommandLine &c, std::ostream *out) {
    *out << c.name;
  }
};

class BadCommandLineTest
    : public RobustnessTest,
      public ::testing::WithParamInterface<BadCommandLine> {};

TEST_P(BadCommandLineTest, RunsAsUsualOrTheToolkitSaysWhy) {
  std::vector<std::string> argv = GetParam().arguments;
  argv.insert(argv.begin(), programPath());
  if (GetParam().toolkitError == nullptr) {
    expectRunsAndCloses(argv);
    return;
  }
  const fs::path errors = scratch_.path() / "stderr";
  Process program(argv, server_.display(), errors, environment());
  const std::optional<int> status = program.wait(10s);
  ASSERT_TRUE(status.has_value()) << "still running";
  EXPECT_EQ(*status, 1) << "an exit, not a signal";
  EXPECT_NE(contents(errors).find(GetParam().toolkitError), std::string::npos)
      << contents(errors);
}

// A command line of 1 MiB: 16 arguments of 64 KiB (Linux limits one
// argument to 128 KiB), joined by the entry into one.
std::vector<std::string> oneMebibyte() {
  return std::vector<std::string>(16, std::string(65535, 'x'));
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, BadCommandLineTest,
    ::testing::Values(
        BadCommandLine{
            "InvalidUtf8", {"\xff\xfe", "a\x80z", "\xc0\xaf"}, nullptr},
        BadCommandLine{"OneMebibyte", oneMebibyte(), nullptr},
        BadCommandLine{"OnlySpaces", {"   ", " "}, nullptr},
        BadCommandLine{"Quotes", {"\"two words\"", "'", "\"unclosed"}, nullptr},
        BadCommandLine{
            "OptionWithItsValueInOneArgument", {"-display :99"}, nullptr},
        BadCommandLine{"DisplayOptionAlone",
                       {"-display"},
                       "-display parameter must be followed by display name"},
        BadCommandLine{"GeometryOptionAlone",
                       {"-geometry"},
                       "-geometry parameter must be followed by window"}),
    [](const auto &info) { return info.param.name; });

TEST_F(RobustnessTest, RunsFromADirectoryWhosePathIsOver300Characters) {
  fs::path directory = scratch_.path();
  while (directory.string().size() <= 300) directory /= std::string(50, 'd');
  fs::create_directories(directory);
  fs::copy_file(programPath(), directory / "lighting");
  expectRunsAndCloses({(directory / "lighting").string()});
}

TEST_F(RobustnessTest, RunsFromAPathWithNonAsciiCharacters) {
  const fs::path directory =
      scratch_.path() / "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80";
  fs::create_directories(directory);
  fs::copy_file(programPath(), directory / "lighting");
  expectRunsAndCloses({(directory / "lighting").string()});
}

TEST_F(RobustnessTest, WithoutADisplayTheToolkitSaysSoAndItEnds) {
  const fs::path errors = scratch_.path() / "stderr";
  Process program({programPath()}, "", errors, environment());
  EXPECT_EQ(program.wait(5s), 1);
  EXPECT_NE(contents(errors).find("failed to open display"), std::string::npos)
      << contents(errors);
}

TEST_F(RobustnessTest, WhenTheDisplayGoesAwayItEnds) {
  std::unique_ptr<Process> program;
  ASSERT_NE(startAndWaitForCube(program), None);
  x_.reset();  // our own connection would go down with it
  server_.stop();
  const std::optional<int> status = program->wait(5s);
  ASSERT_TRUE(status.has_value()) << "still running without its display";
  EXPECT_EQ(*status, 1) << "the toolkit's exit, not a signal";
}

}  // namespace
