// SPDX-License-Identifier: MIT
// Start-up of the Windows program under Wine, on our own Xvfb: the time
// from the start of Wine's loader to the first lit pixel of the cube on
// the screen, against the minimal program built for Windows in the same
// way (build-windows/benchmarks/windows/minimal_lighting.exe), which makes
// the same toolkit calls and draws the same first picture with nothing
// else. The two alternate; Wine's server stays up between runs, as
// Windows does. Prints medians and program/minimal.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "frame_watch.h"
#include "median.h"
#include "process.h"
#include "program_driver.h"
#include "wait.h"
#include "wine.h"
#include "x11_session.h"
#include "xvfb.h"

namespace {

namespace fs = std::filesystem;

// Milliseconds from the start to the first lit pixel, or a negative value.
double timeToFirstLitPixel(const std::string &program, const Xvfb &server,
                           const X11Session &x, FrameWatch &frames,
                           const WinePrefix &prefix) {
  frames.drain();
  const auto start = std::chrono::steady_clock::now();
  double elapsed = -1;
  {
    Process process({wineLoader(), program}, server.display(), "/dev/null",
                    prefix.environment());
    const auto deadline = start + 30s;
    while (std::chrono::steady_clock::now() < deadline) {
      if (!frames.waitForFrame(1s)) continue;
      if (lookOf(x.grab(x.root())).grey > 0) {
        elapsed = std::chrono::duration<double, std::milli>(
                      std::chrono::steady_clock::now() - start)
                      .count();
        break;
      }
    }
  }  // killed here
  // The next start must not find this one's window.
  waitUntil([&] { return x.windowsTitled(kTitle).empty(); });
  return elapsed;
}

}  // namespace

int main(int argc, char *argv[]) {
  int runs = 51;
  for (int i = 1; i + 1 < argc; i += 2)
    if (std::strcmp(argv[i], "--runs") == 0) runs = std::atoi(argv[i + 1]);
  if (runs < 1) {
    std::fprintf(stderr, "usage: wine_startup_benchmark [--runs N]\n");
    return 2;
  }
  const std::string program = windowsProgramPath();
  const std::string minimal =
      (windowsBuild() / "benchmarks/windows/minimal_lighting.exe").string();
  for (const std::string &path : {program, minimal})
    if (!fs::exists(path)) {
      std::fprintf(stderr, "wine_startup_benchmark: no %s\n", path.c_str());
      return 1;
    }
  // The tests' prefix, made here if they have not made it.
  if (!fs::exists(templatePrefix() / "system.reg") &&
      !makeTemplatePrefix(templatePrefix())) {
    std::fprintf(stderr, "wine_startup_benchmark: no Wine prefix\n");
    return 1;
  }
  WinePrefix prefix;
  Xvfb server;
  X11Session x(server.display());
  FrameWatch frames(server.display());
  if (prefix.path().empty() || server.display().empty() ||
      x.display() == nullptr || !frames.ok()) {
    std::fprintf(stderr,
                 "wine_startup_benchmark: no Wine prefix or X server\n");
    return 1;
  }
  Process wineServerProcess(
      prefix.serverCommand({"--foreground", "--persistent"}), "");
  // The server ends the prefix's processes (its services) before its own
  // is reaped: killed outright, it would leave them running for good.
  struct EndServer {
    const WinePrefix &prefix;
    ~EndServer() { runToEnd(prefix.serverCommand({"--kill"})); }
  } endServer{prefix};

  std::vector<double> own, other;
  for (int run = 0; run < runs; ++run) {
    for (int turn = 0; turn < 2; ++turn) {
      const bool isProgram = (run + turn) % 2 == 0;
      const double ms = timeToFirstLitPixel(isProgram ? program : minimal,
                                            server, x, frames, prefix);
      if (ms < 0) {
        std::fprintf(stderr, "wine_startup_benchmark: no lit pixel seen\n");
        return 1;
      }
      (isProgram ? own : other).push_back(ms);
    }
  }
  const double a = median(own), b = median(other);
  std::printf(
      "| start-up under Wine, to the first lit pixel (median of %d) | "
      "program ms | minimal ms | program/minimal |\n",
      runs);
  std::printf("| empty display | %.2f | %.2f | %.3f |\n", a, b, a / b);
  return 0;
}
