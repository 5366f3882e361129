// SPDX-License-Identifier: MIT
// The Windows side's own tests (tests/windows/), run under Wine: the
// platform tables against Windows' calls (with a death test's start Wine
// loses too), and the entry's argument vector with its real module path,
// from a short path, from one of MAX_PATH units or more and from one with
// letters no legacy code page has all of.
#include <filesystem>
#include <string>
#include <vector>

#include "scratch_directory.h"
#include "wine_fixture.h"

namespace {

namespace fs = std::filesystem;

struct PlatformRun {
  const char *name;
  bool deathTestStartLost;  // Wine loses the first one (lost_start.cpp)
  friend void PrintTo(const PlatformRun &r, std::ostream *out) {
    *out << r.name;
  }
};

class WindowsPlatformTest : public WineTest,
                            public ::testing::WithParamInterface<PlatformRun> {
};

// A death test's start that Wine loses is made once more
// (death_test_start.cpp): GoogleTest would end the whole run.
TEST_P(WindowsPlatformTest, ThePlatformTablesAnswerAsWindowsDoes) {
  std::vector<std::string> environment;
  if (GetParam().deathTestStartLost)
    environment = {
        "LD_PRELOAD=" LIGHTING_LOST_START_LIBRARY,
        "LIGHTING_LOST_START=windows_platform_tests.exe",
        "LIGHTING_LOST_START_ARGUMENT=--gtest_internal_run_death_test=",
        "LIGHTING_LOST_START_MARK=" +
            (prefix_.path().parent_path() / "lost-start").string()};
  const Finished run =
      runToEnd(windowsTest("windows_platform_tests"), {}, environment);
  expectTestsPassed(run);
  EXPECT_NE(run.output.find("[  PASSED  ]"), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Runs, WindowsPlatformTest,
                         ::testing::Values(PlatformRun{"AsStarted", false},
                                           PlatformRun{"DeathTestStartLost",
                                                       true}),
                         [](const auto &info) { return info.param.name; });

struct Folder {
  const char *name;
  size_t atLeast;    // units of the path to the program
  const char *leaf;  // the innermost folder's name, in UTF-8
  friend void PrintTo(const Folder &f, std::ostream *out) { *out << f.name; }
};

class WindowsArgumentsTest : public WineTest,
                             public ::testing::WithParamInterface<Folder> {};

TEST_P(WindowsArgumentsTest, HoldTheModulePathAndTheWholeCommandLine) {
  ScratchDirectory scratch;
  fs::path folder = scratch.path();
  while (folder.string().size() + 20 < GetParam().atLeast)
    folder /= std::string(40, 'd');
  folder /= GetParam().leaf;
  fs::create_directories(folder);
  const fs::path program = folder / "windows_argument_tests.exe";
  fs::copy_file(windowsTest("windows_argument_tests"), program);

  expectTestsPassed(runToEnd(
      program.string(), {},
      {"LIGHTING_MODULE_PATH_AT_LEAST=" + std::to_string(GetParam().atLeast)}));
}

INSTANTIATE_TEST_SUITE_P(
    Folders, WindowsArgumentsTest,
    ::testing::Values(Folder{"ShortPath", 0, "short"},
                      Folder{"PathOfMaxPathOrMore", 280, "long"},
                      Folder{"NonAsciiLetters", 0, kNonAsciiFolder}),
    [](const auto &info) { return info.param.name; });

}  // namespace
