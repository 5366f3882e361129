// SPDX-License-Identifier: MIT
// The paced program's CPU time under Xvfb (Mesa's llvmpipe, whose swaps
// the platform layer paces to 60 Hz there), against the minimal program
// paced the same way: at the device's 240x320 and at 640x480, with
// llvmpipe on one rasterizer thread (LP_NUM_THREADS=1) and with its
// default (a thread per core). The two alternate; each run counts its
// frames on the window and reads the program's CPU time from /proc.
// Prints medians, as a part of one core, and program/minimal.
#include <X11/Xlib.h>

#include <cstdio>
#include <optional>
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

struct Size {
  unsigned width, height;
};

PacedRun measure(const std::string &program, const std::string &display,
                 const X11Session &x, Size size, const std::string &threads,
                 const PacingOptions &options) {
  std::vector<std::string> environment;
  if (!threads.empty()) environment.push_back("LP_NUM_THREADS=" + threads);
  PacedRun run;
  {
    Process process({program}, display, "", environment);
    const Window window = x.waitForWindow(kTitle);
    if (window == None) return run;
    FrameWatch frames(display, window);
    XResizeWindow(x.display(), window, size.width, size.height);
    XSync(x.display(), False);
    run = measurePaced(process.pid(), frames, options.seconds);
  }  // killed here
  // The next start must not find this one's window.
  waitUntil([&] { return x.windowsTitled(kTitle).empty(); });
  return run;
}

}  // namespace

int main(int argc, char *argv[]) {
  const std::optional<PacingOptions> read =
      readPacingOptions(argc, argv, "pacing_benchmark");
  if (!read) return 2;
  const PacingOptions &options = *read;
  Xvfb server;
  X11Session x(server.display());
  if (server.display().empty() || x.display() == nullptr) return 1;
  std::printf(
      "| paced, CPU per second (median of %d runs of %g s) | llvmpipe threads "
      "| program | minimal | program/minimal | program frames/s |\n",
      options.runs, options.seconds);
  for (const std::string threads : {"1", ""}) {
    for (const Size size : {Size{240, 320}, Size{640, 480}}) {
      std::vector<double> program, minimal, rates;
      const bool measured = alternate(options.runs, [&](bool own) {
        const PacedRun r = measure(own ? LIGHTING_PROGRAM : MINIMAL_PROGRAM,
                                   server.display(), x, size, threads, options);
        (own ? program : minimal).push_back(r.cores);
        if (own) rates.push_back(r.framesPerSecond);
        return r.cores >= 0;
      });
      if (!measured) {
        std::fprintf(stderr, "pacing_benchmark: the frames did not come\n");
        return 1;
      }
      printPacedRow(int(size.width), int(size.height), threads, median(program),
                    median(minimal), median(rates));
    }
  }
  return 0;
}
