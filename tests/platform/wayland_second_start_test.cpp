// SPDX-License-Identifier: MIT
// The program's second start on a Wayland compositor (weston with no
// Xwayland): it finds the first instance's window in the registry, hands
// it the token its launcher gave it, and ends with 0, opening no window;
// a first instance that does not answer (stopped) holds it back only for
// a while. The first instance is a stand-in for the toolkit's side of the
// registry (registered_window_probe.cpp): the toolkit's own calls to it
// are the toolkit's tests'.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "desktop.h"
#include "process.h"
#include "scratch_directory.h"
#include "wait.h"
#include "xvfb.h"

namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path &file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct SecondStart {
  const char *name;
  friend void PrintTo(const SecondStart &s, std::ostream *out) {
    *out << s.name;
  }
  std::vector<std::string> launch;  // what its launcher gave it
  bool firstStopped;
  std::string handedOver;  // the first instance's line, when it answers
};

class WaylandSecondStartTest : public ::testing::TestWithParam<SecondStart> {};

TEST_P(WaylandSecondStartTest, EndsWithZeroAndOpensNoWindow) {
  Xvfb server;
  ASSERT_NE(server.display(), "");
  Desktop desktop(DesktopKind::westonNative, server.display());
  ASSERT_EQ(desktop.error(), "");
  ScratchDirectory folder;
  const fs::path said = folder.path() / "first";
  Process first({REGISTERED_WINDOW_PROBE}, "", said,
                desktop.programEnvironment());
  ASSERT_TRUE(waitUntil([&] { return contents(said) == "registered\n"; }))
      << contents(said);
  if (GetParam().firstStopped) kill(first.pid(), SIGSTOP);

  std::vector<std::string> environment = desktop.programEnvironment();
  environment.insert(environment.end(), GetParam().launch.begin(),
                     GetParam().launch.end());
  Process second({programPath()}, "", folder.path() / "second", environment);
  const std::optional<int> status =
      second.wait(std::chrono::milliseconds(patient(10s)));
  if (GetParam().firstStopped) kill(first.pid(), SIGCONT);
  ASSERT_EQ(status, 0) << "it did not end, or failed: "
                       << contents(folder.path() / "second");
  if (!GetParam().firstStopped) {
    EXPECT_EQ(contents(said), "registered\n" + GetParam().handedOver);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Starts, WaylandSecondStartTest,
    ::testing::Values(SecondStart{"WithItsLaunchersToken",
                                  {"XDG_ACTIVATION_TOKEN=launcher-1"},
                                  false,
                                  "token launcher-1\n"},
                      SecondStart{"WithItsStartupId",
                                  {"DESKTOP_STARTUP_ID=launcher-2_TIME7"},
                                  false,
                                  "token launcher-2_TIME7\n"},
                      SecondStart{"WithNoToken", {}, false, "token \n"},
                      SecondStart{"ToAStoppedFirstInstance",
                                  {"XDG_ACTIVATION_TOKEN=launcher-3"},
                                  true,
                                  ""}),
    [](const auto &info) { return info.param.name; });

}  // namespace
