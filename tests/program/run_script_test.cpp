// SPDX-License-Identifier: MIT
// Where ./run.sh shows the program it has built (scripts/setup.sh's
// run_program), in each session a newcomer may run it from: a window on
// the session's X display, a native window on its Wayland compositor (a
// headless sway with no Xwayland, so nothing can fall back to X), or,
// with neither to use, screenshots taken on a virtual X server.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop.h"
#include "image.h"
#include "process.h"
#include "program_checks.h"
#include "program_driver.h"
#include "scratch_directory.h"
#include "sway_commands.h"
#include "wait.h"
#include "x11_session.h"
#include "xvfb.h"

namespace {

namespace fs = std::filesystem;

constexpr char kAppId[] = "io.github.lighting_demo.Lighting";

enum class Shown { x11Window, waylandWindow, screenshots };

// WAYLAND_DISPLAY's value: unset, empty, the live compositor's socket by
// its name in the runtime folder (as a session sets it) or by its path
// (the runtime folder another), or a name with no socket there.
enum class Wayland { unset, empty, live, livePath, noSocket };

struct RunCase {
  const char *name;
  bool display;  // DISPLAY names an X server
  Wayland wayland;
  std::vector<std::string> more;  // further NAME=VALUE entries
  Shown shown;
  friend void PrintTo(const RunCase &c, std::ostream *out) { *out << c.name; }
};

const std::vector<RunCase> kRunCases = {
    {"OnlyWaylandDisplay", false, Wayland::live, {}, Shown::waylandWindow},
    {"BothDisplays", true, Wayland::live, {}, Shown::waylandWindow},
    {"WaylandDisplayAsAPath",
     false,
     Wayland::livePath,
     {},
     Shown::waylandWindow},
    {"OnlyDisplay", true, Wayland::unset, {}, Shown::x11Window},
    {"BothSwitchedToX11",
     true,
     Wayland::live,
     {"LIGHTING_BACKEND=x11"},
     Shown::x11Window},
    {"NoDisplayAtAll", false, Wayland::unset, {}, Shown::screenshots},
    {"EmptyWaylandDisplay", false, Wayland::empty, {}, Shown::screenshots},
    {"NoSuchWaylandSocket", false, Wayland::noSocket, {}, Shown::screenshots},
    {"WaylandSwitchedToX11",
     false,
     Wayland::live,
     {"LIGHTING_BACKEND=x11"},
     Shown::screenshots},
};

class RunScriptTest : public testing::TestWithParam<RunCase> {
 protected:
  void SetUp() override {
    ASSERT_NE(server_.display(), "") << "Xvfb did not start";
    ASSERT_FALSE(checkout_.path().empty());
    ASSERT_FALSE(runtime_.path().empty());
    // A checkout whose build/ holds this build's program and screenshot
    // tool, as run_program finds them.
    const fs::path build = checkout_.path() / "build";
    fs::create_directories(build / "tools");
    fs::create_symlink(programPath(), build / "lighting");
    fs::create_symlink(SHOWCASE, build / "tools" / "showcase");
    sway_ =
        std::make_unique<Desktop>(DesktopKind::swayNative, server_.display());
    ASSERT_EQ(sway_->error(), "");
  }

  // run_program in the case's session, as ./run.sh ends.
  std::unique_ptr<Process> run(const RunCase &c) const {
    const fs::path socket = sway_->waylandDisplay();
    std::vector<std::string> environment = c.more;
    switch (c.wayland) {
      case Wayland::unset:
        environment.push_back("XDG_RUNTIME_DIR=" + runtime_.path().string());
        break;
      case Wayland::empty:
        environment.push_back("XDG_RUNTIME_DIR=" + runtime_.path().string());
        environment.push_back("WAYLAND_DISPLAY=");
        break;
      case Wayland::live:
        environment.push_back("XDG_RUNTIME_DIR=" +
                              socket.parent_path().string());
        environment.push_back("WAYLAND_DISPLAY=" + socket.filename().string());
        break;
      case Wayland::livePath:
        environment.push_back("XDG_RUNTIME_DIR=" + runtime_.path().string());
        environment.push_back("WAYLAND_DISPLAY=" + socket.string());
        break;
      case Wayland::noSocket:
        environment.push_back("XDG_RUNTIME_DIR=" +
                              socket.parent_path().string());
        environment.push_back("WAYLAND_DISPLAY=never-was");
        break;
    }
    return std::make_unique<Process>(
        std::vector<std::string>{
            "bash", "-c",
            "set -euo pipefail; cd \"$1\"; source \"$2\"; run_program", "run",
            checkout_.path(), SETUP_SCRIPT},
        c.display ? server_.display() : "", log(), environment);
  }

  fs::path log() const { return runtime_.path() / "run.log"; }
  std::string said() const { return runToEnd({"cat", log()}).output; }

  int swayWindows() const { return ::swayWindows(*sway_, kAppId); }

  Xvfb server_;
  ScratchDirectory checkout_, runtime_;
  std::unique_ptr<Desktop> sway_;  // gone before its server
};

TEST_P(RunScriptTest, ShowsTheProgramWhereTheSessionCan) {
  const RunCase &c = GetParam();
  const std::unique_ptr<Process> running = run(c);
  switch (c.shown) {
    case Shown::x11Window: {
      const X11Session x(server_.display());
      EXPECT_NE(waitForCube(x), None) << said();
      EXPECT_EQ(swayWindows(), 0) << "a window on sway too";
      break;
    }
    case Shown::waylandWindow: {
      // sway's own word that the window is a native one of the program's,
      // and the lit cube on its output.
      waitUntil([&] { return swayWindows() == 1 || running->wait(0ms); });
      ASSERT_EQ(swayWindows(), 1) << said();
      Image output;
      const bool grey = waitUntil([&] {
        output = sway_->screen()->grab();
        const Look look = lookOf(output);
        return look.grey > 1000 && look.pure == 0;
      });
      if (!grey) saveForLooking(output, "output");
      EXPECT_TRUE(grey) << "sway's output shows no lit cube; " << said();
      if (c.display) {
        const X11Session x(server_.display());
        EXPECT_TRUE(x.windowsTitled(kTitle).empty()) << "a window on X too";
      }
      break;
    }
    case Shown::screenshots: {
      // showcase's few seconds, on a machine as busy as it may be.
      EXPECT_EQ(running->wait(std::chrono::milliseconds(patient(60s))), 0)
          << said();
      const fs::path shots = checkout_.path() / "build" / "screenshots";
      EXPECT_TRUE(fs::exists(shots / "grey.png")) << said();
      EXPECT_EQ(swayWindows(), 0) << "a window on sway";
      break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sessions, RunScriptTest, testing::ValuesIn(kRunCases),
                         [](const testing::TestParamInfo<RunCase> &info) {
                           return info.param.name;
                         });

}  // namespace
