// SPDX-License-Identifier: MIT
// The program's tests on a desktop that cannot start (its program, or
// the session bus it needs, missing from PATH): every one of them fails
// with the desktop's words and the end of its log, and none crashes on
// the display it does not have.
#include <gtest/gtest.h>

#include <filesystem>

#include "process.h"
#include "scratch_directory.h"

namespace {

struct Unstartable {
  const char *desktop;                // LIGHTING_DESKTOP
  std::vector<const char *> present;  // on PATH, from /usr/bin
  const char *words;                  // in the desktop's error
  const char *logged;                 // in the end of its log
  friend void PrintTo(const Unstartable &u, std::ostream *out) {
    *out << u.desktop;
  }
};

class DesktopFailureTest : public ::testing::TestWithParam<Unstartable> {};

TEST_P(DesktopFailureTest, FailsEachProgramTestWithItsLog) {
  const Unstartable &desktop = GetParam();
  const ScratchDirectory path;
  ASSERT_FALSE(path.path().empty());
  for (const char *program : desktop.present)
    std::filesystem::create_symlink(std::filesystem::path("/usr/bin") / program,
                                    path.path() / program);
  const Finished run =
      runToEnd({"env", "PATH=" + path.path().string(),
                std::string("LIGHTING_DESKTOP=") + desktop.desktop,
                PROGRAM_TESTS, "--gtest_brief=1"});
  const std::string &said = run.output;
  EXPECT_EQ(run.status, 1) << "GoogleTest's word for failed tests\n"
                           << said << run.errors;
  EXPECT_NE(said.find(desktop.words), std::string::npos) << said;
  EXPECT_NE(said.find(desktop.logged), std::string::npos) << said;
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
                    "cannot run dbus-daemon: No such file or directory"}),
    [](const auto &info) { return std::string(info.param.desktop); });

}  // namespace
