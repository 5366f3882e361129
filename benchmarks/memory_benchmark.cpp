// SPDX-License-Identifier: MIT
// Resident memory of the real program under Xvfb after start-up and after
// many more frames, against the minimal program that draws the same
// picture. Frames are counted as they reach the screen.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frame_watch.h"
#include "process.h"
#include "program_driver.h"
#include "wait.h"
#include "x11_session.h"
#include "xvfb.h"

namespace {

// Frames after the first that still belong to start-up (the toolkit's and
// the driver's first-use allocations).
constexpr int kSettlingFrames = 200;

struct Resident {
  long afterStartUp = 0, afterFrames = 0;
};

// Waits for `count` frames; false if they stop coming.
bool waitForFrames(FrameWatch &frames, int count) {
  for (int i = 0; i < count; ++i)
    if (!frames.waitForFrame(5s)) return false;
  return true;
}

Resident measure(const std::string &program, const std::string &display,
                 int frameCount) {
  FrameWatch frames(display);
  // Unpaced (Mesa's switch for its wait for the display, which both
  // follow), so that many frames take seconds, not minutes.
  Process process({program}, display, "", {"vblank_mode=0"});
  Resident resident;
  if (!frames.ok() || !waitForFrames(frames, 1 + kSettlingFrames)) return {};
  resident.afterStartUp = residentKiB(process.pid());
  if (!waitForFrames(frames, frameCount)) return {};
  resident.afterFrames = residentKiB(process.pid());
  return resident;
}

}  // namespace

int main(int argc, char *argv[]) {
  int frameCount = 10000;
  if (argc == 3 && std::strcmp(argv[1], "--frames") == 0)
    frameCount = std::atoi(argv[2]);
  if (frameCount < 1) {
    std::fprintf(stderr, "usage: memory_benchmark [--frames N]\n");
    return 2;
  }
  Xvfb server;
  if (server.display().empty()) return 1;
  X11Session x(server.display());
  const Resident program =
      measure(LIGHTING_PROGRAM, server.display(), frameCount);
  waitUntil([&] { return x.windowsTitled(kTitle).empty(); });
  const Resident minimal =
      measure(MINIMAL_PROGRAM, server.display(), frameCount);
  if (program.afterStartUp == 0 || minimal.afterStartUp == 0) {
    std::fprintf(stderr, "memory_benchmark: the frames did not come\n");
    return 1;
  }
  std::printf(
      "| resident memory (KiB) | after start-up | after %d more frames "
      "| growth |\n",
      frameCount);
  for (auto [name, r] : {std::pair{"program", program}, {"minimal", minimal}})
    std::printf("| %s | %ld | %ld | %+ld |\n", name, r.afterStartUp,
                r.afterFrames, r.afterFrames - r.afterStartUp);
  std::printf("| program/minimal after start-up | %.3f | | |\n",
              double(program.afterStartUp) / double(minimal.afterStartUp));
  return 0;
}
