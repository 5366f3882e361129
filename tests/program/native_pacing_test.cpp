// SPDX-License-Identifier: MIT
// The program's pace as a native Wayland client: a frame for each one the
// compositor shows at most (its output's refresh, as wl_output gives it),
// for a small part of a core; and a window the compositor no longer shows,
// which gets no frame callbacks, still going on at the deadline's pace
// rather than stopping. Its frames are counted as it commits them to the
// compositor, from libwayland's own trace of its requests
// (WAYLAND_DEBUG=client, in its log); llvmpipe draws on one thread
// (LP_NUM_THREADS=1), so that its CPU time is the program's and the
// drawing's, not a pool of workers woken each frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "desktop.h"
#include "image.h"
#include "output_refresh.h"
#include "process.h"
#include "program_checks.h"
#include "program_driver.h"
#include "scratch_directory.h"
#include "sway_commands.h"
#include "wait.h"
#include "xvfb.h"

namespace {

namespace fs = std::filesystem;

// The toolkit's deadline for a frame callback: the pace of a window the
// compositor does not show.
constexpr double kDeadlinePaceHz = 10;

// The commits the program's log shows so far: libwayland writes each
// request as "[time]  -> wl_surface@N.commit()".
int commitsIn(const fs::path &log) {
  std::ifstream in(log);
  int commits = 0;
  for (std::string line; std::getline(in, line);)
    commits += line.find(" -> wl_surface@") != std::string::npos &&
               line.find(".commit()") != std::string::npos;
  return commits;
}

// What the compositor shows of the window while its frames are counted.
struct PaceCase {
  const char *name;
  // Hides the window; nothing where it stays shown. False, with the test
  // failed, where it cannot.
  bool (*hide)(const Desktop &desktop);
  // The fewest frames a second, as a part of the refresh (shown) or of
  // the deadline's pace (hidden), over the time the program was not
  // waiting for a CPU.
  double fewestOfRefresh, fewestOfDeadlinePace;
};
void PrintTo(const PaceCase &c, std::ostream *out) { *out << c.name; }

class NativePacingTest : public testing::TestWithParam<PaceCase> {
 protected:
  void SetUp() override {
    ASSERT_NE(server_.display(), "") << "Xvfb did not start";
    const std::optional<DesktopKind> kind = desktopKindUnderTest();
    ASSERT_TRUE(kind && isNativeWayland(*kind))
        << "LIGHTING_DESKTOP names no native Wayland desktop";
    desktop_ = std::make_unique<Desktop>(*kind, server_.display());
    ASSERT_EQ(desktop_->error(), "");
    ASSERT_NE(desktop_->screen(), nullptr);
  }

  fs::path log() const { return scratch_.path() / "program.log"; }
  // The end of its log: its protocol trace, and what it said last.
  std::string said() const {
    return runToEnd({"tail", "-n", "20", log()}).output;
  }

  void startAndWaitForCube() {
    std::vector<std::string> environment = desktop_->programEnvironment();
    environment.insert(environment.end(),
                       {"WAYLAND_DEBUG=client", "LP_NUM_THREADS=1"});
    program_ = std::make_unique<Process>(
        std::vector<std::string>{programPath()}, "", log(), environment);
    const bool grey = waitUntil([&] {
      const Look look = lookOf(desktop_->screen()->grab());
      return look.grey > 1000 && look.pure == 0;
    });
    if (!grey) saveForLooking(desktop_->screen()->grab(), "output");
    ASSERT_TRUE(grey) << "the grey cube did not show; the program said:\n"
                      << said();
  }

  Xvfb server_{800, 600};
  ScratchDirectory scratch_;
  std::unique_ptr<Desktop> desktop_;  // gone before its server
  std::unique_ptr<Process> program_;  // and the program before it
};

TEST_P(NativePacingTest, KeepsTheCompositorsPaceWithASmallPartOfACore) {
  const PaceCase &c = GetParam();
  const double refresh = outputRefreshHz(desktop_->waylandDisplay());
  ASSERT_GT(refresh, 0) << "the compositor's output gives no refresh rate";
  ASSERT_NO_FATAL_FAILURE(startAndWaitForCube());
  if (c.hide != nullptr && !c.hide(*desktop_)) return;

  const pid_t pid = program_->pid();
  const int commitsBefore = commitsIn(log());
  const auto cpuBefore = cpuTime(pid);
  const auto waitBefore = waitForCpu(pid);
  const auto before = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(3s);  // the span measured, not a wait for it
  const int frames = commitsIn(log()) - commitsBefore;
  const std::chrono::duration<double> wall =
      std::chrono::steady_clock::now() - before;
  const double cores = (cpuTime(pid) - cpuBefore) / wall;
  const std::chrono::duration<double> waited = waitForCpu(pid) - waitBefore;
  const double perSecond = frames / wall.count();
  std::cout << frames << " frames committed in " << wall.count()
            << " s: " << perSecond << " a second, the output's refresh "
            << refresh << "; " << cores << " of a core; " << waited.count()
            << " s waiting for a CPU\n";

  ASSERT_EQ(program_->wait(0ms), std::nullopt) << said();
  EXPECT_LE(perSecond, 1.1 * refresh) << "more frames than the compositor "
                                         "shows";
  const double unloaded = std::max(0.0, (wall - waited).count());
  const double fewest =
      c.fewestOfRefresh * refresh + c.fewestOfDeadlinePace * kDeadlinePaceHz;
  EXPECT_GE(frames, fewest * unloaded)
      << "the loop went slower than " << fewest << " frames a second, with "
      << waited.count() << " s of waiting for a CPU left out";
  EXPECT_LT(cores, 0.5);
}

// sway shows one workspace at a time: on another, the window gets no
// frame callbacks.
bool toAnotherWorkspace(const Desktop &desktop) {
  if (desktop.kind() != DesktopKind::swayNative) {
    ADD_FAILURE() << "only sway's window is hidden here";
    return false;
  }
  const Finished moved = swaymsg(desktop, {"workspace", "2"});
  EXPECT_EQ(moved.status, 0) << moved.errors << moved.output;
  return moved.status == 0;
}

INSTANTIATE_TEST_SUITE_P(Window, NativePacingTest,
                         testing::Values(PaceCase{"Shown", nullptr, 0.5, 0},
                                         PaceCase{"OnAHiddenWorkspace",
                                                  toAnotherWorkspace, 0, 0.3}),
                         [](const testing::TestParamInfo<PaceCase> &info) {
                           return info.param.name;
                         });

}  // namespace
