// SPDX-License-Identifier: MIT
// Start-up of the real program under Xvfb: the time from exec to its first
// frame on the screen, against the minimal program that makes the same
// toolkit calls and draws the same first frame with nothing else. The two
// alternate, on an empty display and on one with many other top-level
// windows (which the single-instance lookup walks). Prints medians and
// program/minimal.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "benchmark_run.h"
#include "frame_watch.h"
#include "median.h"
#include "process.h"
#include "program_driver.h"
#include "wait.h"
#include "x11_session.h"
#include "xvfb.h"

namespace {

struct Options {
  int runs = 101;
  int windows = 100;
};

// Small windows of other programs, in a corner the program never draws.
void addOtherWindows(const X11Session &x, int count) {
  for (int i = 0; i < count; ++i) {
    const Window window = x.createWindow("other " + std::to_string(i),
                                         "Other" + std::to_string(i));
    XMoveResizeWindow(x.display(), window, 500 + i % 10 * 12, 340 + i / 10 * 12,
                      10, 10);
  }
  XSync(x.display(), False);
}

// Milliseconds from exec to the first frame, or a negative value.
double timeToFirstFrame(const std::string &program, const std::string &display,
                        const X11Session &x, FrameWatch &frames) {
  frames.drain();
  const auto start = std::chrono::steady_clock::now();
  double elapsed = -1;
  {
    Process process({program}, display);
    if (frames.waitForFrame(10s))
      elapsed = std::chrono::duration<double, std::milli>(
                    std::chrono::steady_clock::now() - start)
                    .count();
  }  // killed here
  // The next start must not find this one's window.
  waitUntil([&] { return x.windowsTitled(kTitle).empty(); });
  return elapsed;
}

struct Medians {
  double program = 0, minimal = 0;
};

Medians measure(const Options &options, int otherWindows) {
  Xvfb server;
  X11Session x(server.display());
  if (server.display().empty() || x.display() == nullptr) return {};
  addOtherWindows(x, otherWindows);
  FrameWatch frames(server.display());
  if (!frames.ok()) return {};
  std::vector<double> program, minimal;
  const bool measured = alternate(options.runs, [&](bool own) {
    const double ms = timeToFirstFrame(own ? LIGHTING_PROGRAM : MINIMAL_PROGRAM,
                                       server.display(), x, frames);
    (own ? program : minimal).push_back(ms);
    return ms >= 0;
  });
  if (!measured) return {};
  return {median(program), median(minimal)};
}

}  // namespace

int main(int argc, char *argv[]) {
  Options options;
  readOption(argc, argv, "--runs", options.runs);
  readOption(argc, argv, "--windows", options.windows);
  if (options.runs < 1 || options.windows < 0) {
    std::fprintf(stderr, "usage: startup_benchmark [--runs N] [--windows N]\n");
    return 2;
  }
  std::printf(
      "| start-up, exec to first frame (median of %d) | program ms | "
      "minimal ms | program/minimal |\n",
      options.runs);
  for (int windows : {0, options.windows}) {
    const Medians m = measure(options, windows);
    if (m.minimal <= 0) {
      std::fprintf(stderr, "startup_benchmark: no first frame seen\n");
      return 1;
    }
    std::printf("| %d other windows | %.2f | %.2f | %.3f |\n", windows,
                m.program, m.minimal, m.program / m.minimal);
  }
  return 0;
}
