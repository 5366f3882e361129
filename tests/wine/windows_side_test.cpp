// SPDX-License-Identifier: MIT
// The Windows side's own tests (tests/windows/), run under Wine: the
// platform tables against Windows' calls, and the entry's argument vector
// with its real module path, from a short path, from one of MAX_PATH
// units or more and from one with letters no legacy code page has all of.
#include <filesystem>
#include <string>

#include "scratch_directory.h"
#include "wine_fixture.h"

namespace {

namespace fs = std::filesystem;

TEST_F(WineTest, ThePlatformTablesAnswerAsWindowsDoes) {
  const Finished run = runToEnd(windowsTest("windows_platform_tests"));
  expectTestsPassed(run);
  EXPECT_NE(run.output.find("[  PASSED  ]"), std::string::npos) << run.output;
}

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
