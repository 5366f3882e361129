// SPDX-License-Identifier: MIT
// Start-up of the real program as a native Wayland client: the time from
// exec to its first frame on weston's output (weston on an Xvfb, no
// Xwayland), against a minimal Wayland program that draws the same first
// frame with nothing else (minimal_wayland.cpp). On the kiosk shell the
// window is fullscreen and unframed: the minimal program draws no frame,
// though the program has loaded libdecor's (weston offers no
// xdg-decoration). On the desktop shell both show libdecor's frame around
// the toolkit's default 300x300: the minimal framed program. The two
// alternate. Prints medians and program/minimal for each.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "median.h"
#include "native_weston.h"
#include "process.h"
#include "wait.h"

namespace {

// Milliseconds from exec to the first frame that shows the cube, or a
// negative value.
double timeToFirstFrame(const std::string &program, NativeWeston &weston) {
  weston.frames().drain();
  const auto start = std::chrono::steady_clock::now();
  const auto deadline = start + patient(10s);
  double elapsed = -1;
  {
    Process process({program}, "", "", weston.environment());
    // Weston may present other frames first (its empty output's). Whether
    // the program has ended is asked only when no frame came: the asking
    // polls, in 10 ms steps, and would hold back the frame seen.
    bool shown = false;
    while (!shown && std::chrono::steady_clock::now() < deadline) {
      if (weston.frames().waitForFrame(100ms))
        shown = weston.showsClient();
      else if (process.wait(0ms).has_value())
        break;
    }
    if (shown)
      elapsed = std::chrono::duration<double, std::milli>(
                    std::chrono::steady_clock::now() - start)
                    .count();
  }  // killed here
  // The next start must find the output empty again.
  waitUntil([&] { return !weston.showsClient(); });
  return elapsed;
}

struct Row {
  const char *name;
  DesktopKind desktop;
  int width, height;  // the output's
  const char *minimal;
};

// The desktop shell's output a little larger than the framed window,
// which it places at random: the output's middle is in the window's
// content wherever it goes.
constexpr Row kRows[] = {
    {"640x480, kiosk shell, against the minimal program (no frame)",
     DesktopKind::westonNative, 640, 480, MINIMAL_WAYLAND_PROGRAM},
    {"300x300 in libdecor's frame, desktop shell, against the minimal "
     "framed program",
     DesktopKind::westonDesktopNative, 320, 360,
     MINIMAL_FRAMED_WAYLAND_PROGRAM},
};

// One row's line; false where the minimal program showed no first frame.
bool measureRow(const Row &row, int runs) {
  NativeWeston weston(row.width, row.height, row.desktop);
  if (!weston.error().empty()) {
    std::fprintf(stderr, "wayland_startup_benchmark: %s: %s\n", row.name,
                 weston.error().c_str());
    return false;
  }
  std::vector<double> program, minimal;
  // The program's side is left out once it fails (its error is on the
  // standard error): the minimal one's figure still stands.
  bool programRuns = true;
  const bool measured = alternate(runs, [&](bool own) {
    if (own && !programRuns) return true;
    const double ms =
        timeToFirstFrame(own ? LIGHTING_PROGRAM : row.minimal, weston);
    if (own && ms < 0) programRuns = false;
    (own ? program : minimal).push_back(ms);
    return own || ms >= 0;
  });
  if (!measured) {
    std::fprintf(stderr,
                 "wayland_startup_benchmark: %s: no first frame of the "
                 "minimal program seen\n",
                 row.name);
    return false;
  }
  if (!programRuns) {
    std::printf("| %s | not measured | %.2f | |\n", row.name, median(minimal));
    return true;
  }
  const double p = median(program), m = median(minimal);
  std::printf("| %s | %.2f | %.2f | %.3f |\n", row.name, p, m, p / m);
  return true;
}

}  // namespace

int main(int argc, char *argv[]) {
  int runs = 101;
  for (int i = 1; i + 1 < argc; i += 2)
    if (std::strcmp(argv[i], "--runs") == 0) runs = std::atoi(argv[i + 1]);
  if (runs < 1) {
    std::fprintf(stderr, "usage: wayland_startup_benchmark [--runs N]\n");
    return 2;
  }
  std::printf(
      "| start-up on weston, exec to first frame (median of %d) | program ms "
      "| minimal ms | program/minimal |\n",
      runs);
  std::fflush(stdout);
  bool measured = true;
  for (const Row &row : kRows) {
    measured = measureRow(row, runs) && measured;
    std::fflush(stdout);
  }
  return measured ? 0 : 1;
}
