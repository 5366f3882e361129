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
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frame_watch.h"
#include "median.h"
#include "process.h"
#include "program_driver.h"
#include "wait.h"
#include "x11_session.h"
#include "xvfb.h"

namespace {

struct Options {
  int runs = 7;
  double seconds = 4;
};

struct Size {
  unsigned width, height;
};

struct Run {
  double cores = -1;  // CPU time over wall time
  double framesPerSecond = 0;
};

// Frames after the resize that still belong to it (the driver's buffers
// of the new size).
constexpr int kSettlingFrames = 30;

Run measure(const std::string &program, const std::string &display,
            const X11Session &x, Size size, const std::string &threads,
            const Options &options) {
  std::vector<std::string> environment;
  if (!threads.empty()) environment.push_back("LP_NUM_THREADS=" + threads);
  Run run;
  {
    Process process({program}, display, "", environment);
    const Window window = x.waitForWindow(kTitle);
    if (window == None) return run;
    FrameWatch frames(display, window);
    XResizeWindow(x.display(), window, size.width, size.height);
    XSync(x.display(), False);
    for (int i = 0; i < kSettlingFrames; ++i)
      if (!frames.waitForFrame(5s)) return run;
    const auto cpuBefore = cpuTime(process.pid());
    const auto before = std::chrono::steady_clock::now();
    const FrameWatch::Count count = frames.countFrames(
        std::chrono::milliseconds(long(options.seconds * 1000)), 5s);
    const std::chrono::duration<double> wall =
        std::chrono::steady_clock::now() - before;
    if (count.frames > 0) {
      run.cores = (cpuTime(process.pid()) - cpuBefore) / wall;
      run.framesPerSecond = count.perSecond();
    }
  }  // killed here
  // The next start must not find this one's window.
  waitUntil([&] { return x.windowsTitled(kTitle).empty(); });
  return run;
}

}  // namespace

int main(int argc, char *argv[]) {
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--runs") == 0)
      options.runs = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--seconds") == 0)
      options.seconds = std::atof(argv[i + 1]);
  }
  if (options.runs < 1 || !(options.seconds > 0)) {
    std::fprintf(stderr, "usage: pacing_benchmark [--runs N] [--seconds S]\n");
    return 2;
  }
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
        const Run r = measure(own ? LIGHTING_PROGRAM : MINIMAL_PROGRAM,
                              server.display(), x, size, threads, options);
        (own ? program : minimal).push_back(r.cores);
        if (own) rates.push_back(r.framesPerSecond);
        return r.cores >= 0;
      });
      if (!measured) {
        std::fprintf(stderr, "pacing_benchmark: the frames did not come\n");
        return 1;
      }
      const double p = median(program), m = median(minimal);
      std::printf("| %ux%u | %s | %.1f%% | %.1f%% | %.3f | %.1f |\n",
                  size.width, size.height,
                  threads.empty() ? "default" : threads.c_str(), 100 * p,
                  100 * m, p / m, median(rates));
    }
  }
  return 0;
}
