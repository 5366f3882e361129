// SPDX-License-Identifier: MIT
// The paced program's CPU time as a native Wayland client (weston on an
// Xvfb, kiosk shell, no Xwayland; Mesa's llvmpipe), where the toolkit
// paces its frames by the compositor's frame callbacks, against the
// minimal Wayland program paced the same way (minimal_wayland.cpp): at
// the device's 240x320 and at 640x480 (weston's output, which the kiosk
// shell's one window fills), with llvmpipe on one rasterizer thread
// (LP_NUM_THREADS=1) and with its default (a thread per core). The two
// alternate; each run counts the frames weston presents and reads the
// client's CPU time from /proc. Prints medians, as a part of one core,
// and program/minimal.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "benchmark_run.h"
#include "median.h"
#include "native_weston.h"
#include "process.h"
#include "wait.h"

namespace {

struct Size {
  int width, height;
};

PacedRun measure(const std::string &program, NativeWeston &weston,
                 const std::string &threads, const PacingOptions &options) {
  std::vector<std::string> more;
  if (!threads.empty()) more.push_back("LP_NUM_THREADS=" + threads);
  PacedRun run;
  {
    Process process({program}, "", "", weston.environment(more));
    if (!waitUntil([&] {
          return weston.showsClient() || process.wait(0ms).has_value();
        }) ||
        process.wait(0ms).has_value())
      return run;
    run = measurePaced(process.pid(), weston.frames(), options.seconds);
  }  // killed here
  // The next start must find the output empty again.
  waitUntil([&] { return !weston.showsClient(); });
  return run;
}

}  // namespace

int main(int argc, char *argv[]) {
  const std::optional<PacingOptions> read =
      readPacingOptions(argc, argv, "wayland_pacing_benchmark");
  if (!read) return 2;
  const PacingOptions &options = *read;
  std::printf(
      "| paced on weston, CPU per second (median of %d runs of %g s) | "
      "llvmpipe threads | program | minimal | program/minimal | program "
      "frames/s |\n",
      options.runs, options.seconds);
  for (const std::string threads : {"1", ""}) {
    for (const Size size : {Size{240, 320}, Size{640, 480}}) {
      NativeWeston weston(size.width, size.height);
      if (!weston.error().empty()) {
        std::fprintf(stderr, "wayland_pacing_benchmark: %s\n",
                     weston.error().c_str());
        return 1;
      }
      std::vector<double> program, minimal, rates;
      // The program's side is left out once it fails (its error is on
      // the standard error): the minimal one's figures still stand.
      bool programRuns = true;
      const bool measured = alternate(options.runs, [&](bool own) {
        if (own && !programRuns) return true;
        const PacedRun r =
            measure(own ? LIGHTING_PROGRAM : MINIMAL_WAYLAND_PROGRAM, weston,
                    threads, options);
        if (own && r.cores < 0) programRuns = false;
        (own ? program : minimal).push_back(r.cores);
        if (own) rates.push_back(r.framesPerSecond);
        return own || r.cores >= 0;
      });
      if (!measured) {
        std::fprintf(stderr,
                     "wayland_pacing_benchmark: the minimal program's frames "
                     "did not come\n");
        return 1;
      }
      const std::string threadsName = threads.empty() ? "default" : threads;
      if (!programRuns) {
        std::printf("| %dx%d | %s | not measured | %.1f%% | | |\n", size.width,
                    size.height, threadsName.c_str(), 100 * median(minimal));
        continue;
      }
      printPacedRow(size.width, size.height, threads, median(program),
                    median(minimal), median(rates));
    }
  }
  return 0;
}
