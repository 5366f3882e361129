// SPDX-License-Identifier: MIT
// The program's tests, and the window lookup's, on a desktop that cannot
// start (its program, or the session bus it needs, missing from PATH):
// every one of them fails with the desktop's words and the end of its
// log, and none crashes on the display it does not have.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "process.h"
#include "scratch_directory.h"

namespace {

struct Unstartable {
  const char *desktop;                // LIGHTING_DESKTOP
  std::vector<const char *> present;  // on PATH, from /usr/bin
  const char *words;                  // in the desktop's error
  const char *logged;                 // in the end of its log
  const char *tests = PROGRAM_TESTS;
  const char *filter = "*";
  friend void PrintTo(const Unstartable &u, std::ostream *out) {
    *out << u.desktop;
  }
};

size_t occurrences(const std::string &text, const std::string &what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string::npos;
       at = text.find(what, at + what.size()))
    ++count;
  return count;
}

class DesktopFailureTest : public ::testing::TestWithParam<Unstartable> {};

TEST_P(DesktopFailureTest, FailsEachProgramTestWithItsLog) {
  const Unstartable &desktop = GetParam();
  const ScratchDirectory path;
  ASSERT_FALSE(path.path().empty());
  for (const char *program : desktop.present)
    std::filesystem::create_symlink(std::filesystem::path("/usr/bin") / program,
                                    path.path() / program);
  const Finished run = runToEnd(
      {"env", "PATH=" + path.path().string(),
       std::string("LIGHTING_DESKTOP=") + desktop.desktop, desktop.tests,
       "--gtest_brief=1", std::string("--gtest_filter=") + desktop.filter});
  const std::string &said = run.output;
  EXPECT_EQ(run.status, 1) << "GoogleTest's word for failed tests\n"
                           << said << run.errors;
  std::smatch ran;
  ASSERT_TRUE(
      std::regex_search(said, ran, std::regex(R"(\] (\d+) tests? from)")))
      << said;
  const size_t tests = std::stoul(ran[1]);
  EXPECT_GT(tests, 0u) << said;
  EXPECT_EQ(occurrences(said, desktop.words), tests) << said;
  EXPECT_EQ(occurrences(said, desktop.logged), tests) << said;
  EXPECT_NE(said.find("[  PASSED  ] 0 tests"), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, DesktopFailureTest,
    ::testing::Values(
        Unstartable{"openbox",
                    {"Xvfb"},
                    "Openbox did not start",
                    "cannot run openbox: No such file or directory"},
        // Its log is weston's own, its standard error apart.
        Unstartable{"weston",
                    {"Xvfb"},
                    "Weston did not start",
                    "cannot run weston: No such file or directory"},
        // Started as nobody, through setpriv.
        Unstartable{"sway",
                    {"Xvfb", "setpriv"},
                    "Sway did not start",
                    "setpriv: failed to execute sway"},
        Unstartable{"xfwm4",
                    {"Xvfb"},
                    "the session D-Bus did not start",
                    "cannot run dbus-daemon: No such file or directory"},
        // The window lookup's tests under the window manager they run on.
        Unstartable{"twm",
                    {"Xvfb"},
                    "Twm did not start",
                    "cannot run twm: No such file or directory",
                    PLATFORM_TESTS,
                    "WindowTest.*"}),
    [](const auto &info) { return std::string(info.param.desktop); });

}  // namespace
