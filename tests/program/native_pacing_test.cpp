// SPDX-License-Identifier: MIT
// The program's pace as a native Wayland client: a frame for each one the
// compositor shows at most (its output's refresh, as wl_output gives it),
// each drawn as soon as the compositor's frame callback comes, for a small
// part of a core; and a window the compositor no longer shows, which gets
// no frame callbacks, still going on at the deadline's pace rather than
// stopping. Its frames and callbacks are read from libwayland's own trace
// of its messages (WAYLAND_DEBUG=client, in its log). A compositor starved
// of CPU shows fewer frames than its refresh, so a shown window's frames
// are held to the callbacks it was given rather than to the refresh.
// llvmpipe draws on one thread (LP_NUM_THREADS=1), so that its CPU time is
// the program's and the drawing's, not a pool of workers woken each frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "desktop.h"
#include "image.h"
#include "native_desktop.h"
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
// A frame answers its callback when it is committed within half the
// deadline of the callback's done: a loop that waits out the deadline
// instead (a callback asked for too late, never committed) does not.
constexpr double kAnswerWithinMs = 1000 / kDeadlinePaceHz / 2;

// A message in libwayland's trace: libwayland 1.22 writes
// "[1234.567]  -> wl_surface@3.frame(new id wl_callback@25)" for a request
// and "[1234.580] wl_callback@25.done(96)" for an event; 1.23 writes
// "wl_surface#3" and may put the queue's name ("{Default Queue} ") or
// "discarded " before the object.
struct TraceMessage {
  double milliseconds;
  bool request;
  std::string object, message, arguments;  // object: "wl_surface@3"
};
std::optional<TraceMessage> traceMessage(const std::string &line) {
  static const std::regex kMessage(
      R"(\[\s*(\d+\.\d+)\]\s*(?:\{[^}]*\}\s*)?(?:discarded\s+)?)"
      R"((->\s*)?(\w+)[@#](\d+)\.(\w+)\((.*)\))");
  std::smatch m;
  if (!std::regex_search(line, m, kMessage)) return std::nullopt;
  return TraceMessage{std::stod(m[1]), m[2].matched,
                      m[3].str() + "@" + m[4].str(), m[5], m[6]};
}
// The object a request makes: "new id wl_callback#25" -> "wl_callback@25".
std::string newObject(const std::string &arguments) {
  static const std::regex kNewId(R"(new id (\w+)[@#](\d+))");
  std::smatch m;
  return std::regex_search(arguments, m, kNewId) ? m[1].str() + "@" + m[2].str()
                                                 : "";
}

// The program's commits after its log's first `fromLine` lines, and of
// them those that answer a frame callback.
struct Commits {
  int lines = 0;  // read so far
  int all = 0, answering = 0;
};
Commits commitsIn(const fs::path &log, int fromLine = 0) {
  std::ifstream in(log);
  Commits commits;
  std::set<std::string> frameCallbacks;
  // When the last callback came, not yet answered; none: below 0.
  double doneAt = -1;
  for (std::string line; std::getline(in, line); ++commits.lines) {
    const std::optional<TraceMessage> m = traceMessage(line);
    if (!m) continue;
    if (m->request && m->message == "frame") {
      frameCallbacks.insert(newObject(m->arguments));
    } else if (!m->request && m->message == "done" &&
               frameCallbacks.erase(m->object) != 0) {
      doneAt = m->milliseconds;
    } else if (m->request && m->message == "commit" &&
               m->object.starts_with("wl_surface@")) {
      if (commits.lines >= fromLine) {
        ++commits.all;
        commits.answering +=
            doneAt >= 0 && m->milliseconds - doneAt <= kAnswerWithinMs;
      }
      doneAt = -1;
    }
  }
  return commits;
}

// What the compositor shows of the window while its frames are counted.
struct PaceCase {
  const char *name;
  // Hides the window; nothing where it stays shown. False, with the test
  // failed, where it cannot.
  bool (*hide)(const Desktop &desktop);
  // The fewest of its frames that answer a frame callback, as a part of
  // them all.
  double fewestAnswering;
};
void PrintTo(const PaceCase &c, std::ostream *out) { *out << c.name; }

class NativePacingTest : public testing::TestWithParam<PaceCase> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(startNativeDesktopUnderTest(server_, desktop_));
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
  const Commits before = commitsIn(log());
  const auto cpuBefore = cpuTime(pid);
  const auto waitBefore = waitForCpu(pid);
  const auto startedAt = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(3s);  // the span measured, not a wait for it
  const Commits commits = commitsIn(log(), before.lines);
  const std::chrono::duration<double> wall =
      std::chrono::steady_clock::now() - startedAt;
  const double cores = (cpuTime(pid) - cpuBefore) / wall;
  const std::chrono::duration<double> waited = waitForCpu(pid) - waitBefore;
  const double perSecond = commits.all / wall.count();
  std::cout << commits.all << " frames committed in " << wall.count() << " s, "
            << commits.answering
            << " of them answering a frame callback: " << perSecond
            << " a second, the output's refresh " << refresh << "; " << cores
            << " of a core; " << waited.count() << " s waiting for a CPU\n";

  ASSERT_EQ(program_->wait(0ms), std::nullopt) << said();
  EXPECT_LE(perSecond, 1.1 * refresh) << "more frames than the compositor "
                                         "shows";
  EXPECT_GE(commits.answering, c.fewestAnswering * commits.all)
      << "the frames did not follow the compositor's frame callbacks";
  // Whatever the compositor does, the deadline keeps the loop going.
  const double unloaded = std::max(0.0, (wall - waited).count());
  const double fewest = 0.3 * kDeadlinePaceHz;
  EXPECT_GE(commits.all, fewest * unloaded)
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
                         testing::Values(PaceCase{"Shown", nullptr, 0.5},
                                         PaceCase{"OnAHiddenWorkspace",
                                                  toAnotherWorkspace, 0}),
                         [](const testing::TestParamInfo<PaceCase> &info) {
                           return info.param.name;
                         });

}  // namespace
