// SPDX-License-Identifier: MIT
// The start lock on Wayland is the compositor's socket's: a start waits
// for a holder on the same compositor, however WAYLAND_DISPLAY names it
// and whatever DISPLAY says, and not for one on another compositor. Each
// start is the layer's own process entry (start_lock_probe.cpp), on real
// compositors (weston with no Xwayland) that the test starts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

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

// The start lock file a process holds open; nothing if none.
std::optional<fs::path> lockFileOf(pid_t process) {
  std::error_code error;
  for (const auto &fd : fs::directory_iterator(
           "/proc/" + std::to_string(process) + "/fd", error)) {
    const fs::path target = fs::read_symlink(fd.path(), error);
    if (!error && target.filename().string().starts_with("lighting-start-"))
      return target;
  }
  return std::nullopt;
}

struct Second {
  const char *name;
  friend void PrintTo(const Second &s, std::ostream *out) { *out << s.name; }
  enum { sameSocketByName, sameSocketByPath, otherCompositor } socket;
  bool waits;
};

class WaylandStartLockTest : public ::testing::TestWithParam<Second> {};

TEST_P(WaylandStartLockTest, WaitsForAHolderOnTheSameCompositorOnly) {
  Xvfb firstServer, secondServer;
  ASSERT_NE(firstServer.display(), "");
  ASSERT_NE(secondServer.display(), "");
  Desktop first(DesktopKind::westonNative, firstServer.display());
  Desktop second(DesktopKind::westonNative, secondServer.display());
  ASSERT_EQ(first.error(), "");
  ASSERT_EQ(second.error(), "");
  ScratchDirectory folder;
  const fs::path marker = folder.path() / "marker",
                 release = folder.path() / "release";
  const auto startWith = [&](std::vector<std::string> environment,
                             const std::string &display,
                             const fs::path &output) {
    environment.push_back("LIGHTING_PROBE_MARKER=" + marker.string());
    return std::make_unique<Process>(std::vector<std::string>{START_LOCK_PROBE},
                                     display, output, environment);
  };
  std::vector<std::string> holding = first.programEnvironment();
  holding.push_back("LIGHTING_PROBE_HOLD=" + release.string());
  const auto holder =
      startWith(holding, firstServer.display(), folder.path() / "holder");
  ASSERT_TRUE(waitUntil([&] {
    return contents(folder.path() / "holder").starts_with("entered");
  })) << contents(folder.path() / "holder");
  const std::optional<fs::path> held = lockFileOf(holder->pid());
  ASSERT_TRUE(held) << "the holder holds no start lock";

  // The second start on another X display all the same.
  std::vector<std::string> environment;
  switch (GetParam().socket) {
    case Second::sameSocketByName:
      environment = first.programEnvironment();
      environment[0] = "WAYLAND_DISPLAY=" +
                       fs::path(first.waylandDisplay()).filename().string();
      break;
    case Second::sameSocketByPath:
      environment = first.programEnvironment();
      break;
    case Second::otherCompositor:
      environment = second.programEnvironment();
      // The same runtime folder, where the first's lock is.
      environment[1] = first.programEnvironment()[1];
      break;
  }
  const auto later =
      startWith(environment, secondServer.display(), folder.path() / "later");
  if (GetParam().waits) {
    // It waits at the holder's lock file; once the holder lets go, it
    // goes on.
    ASSERT_TRUE(waitUntil([&] { return lockFileOf(later->pid()) == held; }))
        << "the later start never waited at " << *held << ": "
        << contents(folder.path() / "later");
    std::ofstream(release) << "go\n";
    ASSERT_EQ(later->wait(std::chrono::milliseconds(patient(10s))), 0);
    EXPECT_EQ(contents(folder.path() / "later"), "entered, holder gone: yes\n");
  } else {
    ASSERT_EQ(later->wait(std::chrono::milliseconds(patient(10s))), 0);
    EXPECT_EQ(contents(folder.path() / "later"), "entered, holder gone: no\n");
    std::ofstream(release) << "go\n";
  }
  EXPECT_EQ(holder->wait(std::chrono::milliseconds(patient(10s))), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, WaylandStartLockTest,
    ::testing::Values(
        Second{"SameCompositorByName", Second::sameSocketByName, true},
        Second{"SameCompositorByPath", Second::sameSocketByPath, true},
        Second{"AnotherCompositor", Second::otherCompositor, false}),
    [](const auto &info) { return info.param.name; });

}  // namespace
