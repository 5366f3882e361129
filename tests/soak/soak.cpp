// SPDX-License-Identifier: MIT
// A long run of the real program under Xvfb: many frames, many "Color
// Material" choices through the real menu, many window sizes (zero widths
// and heights among them). Fails unless the program is still running at the
// end, its resident memory has stayed flat, and the picture is grey or
// coloured as the number of choices says.
#include <X11/Xlib.h>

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

struct Options {
  long frames = 100000;
  int choices = 1000;
  int resizes = 1000;
};

// Growth of resident memory that still counts as flat: the allocator's and
// the driver's bookkeeping settles in steps of pages. Under AddressSanitizer
// (whose quarantine holds on to freed memory) it is shown, not judged.
constexpr bool kJudgeMemory = !SANITIZED;
constexpr long kFlatKiB = 1024;

// glibc raises its mmap threshold each time a mapped block is freed, and
// from then on keeps blocks of a frame's size (the driver's) in the heap,
// resident after they are freed or not as the timing of the run falls:
// growth of a megabyte or two, now and then, with nothing held. A fixed
// threshold maps them, and returns them, every time.
constexpr char kFixedMmapThreshold[] = "glibc.malloc.mmap_threshold=131072";

// Sizes a window manager might ask for. X refuses a width or height of 0
// (the request fails with BadValue and the window keeps its size); they
// are sent all the same.
constexpr struct {
  unsigned width, height;
} kSizes[] = {{300, 300}, {0, 200}, {200, 0}, {0, 0},    {1, 1},
              {640, 480}, {1, 480}, {640, 1}, {37, 301}, {240, 320}};

bool fail(const std::string &what) {
  std::fprintf(stderr, "soak: %s\n", what.c_str());
  return false;
}

// Goes through `count` sizes of the table, a frame each, and back to the
// first.
bool resizeThrough(const X11Session &x, Window window, FrameWatch &frames,
                   int count) {
  for (int resize = 0; resize <= count; ++resize) {
    const auto size = kSizes[resize == count ? 0 : resize % std::size(kSizes)];
    XResizeWindow(x.display(), window, size.width, size.height);
    XSync(x.display(), False);
    if (!frames.waitForFrame(5s)) return fail("no frame after a resize");
  }
  return true;
}

Options parse(int argc, char *argv[]) {
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--frames"))
      options.frames = std::atol(argv[i + 1]);
    if (!std::strcmp(argv[i], "--choices"))
      options.choices = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--resizes"))
      options.resizes = std::atoi(argv[i + 1]);
  }
  return options;
}

bool soak(const Options &options) {
  Xvfb server;
  if (server.display().empty()) return fail("Xvfb did not start");
  X11Session x(server.display());
  FrameWatch frames(server.display());
  setenv("GLIBC_TUNABLES", kFixedMmapThreshold, 1);  // for the program
  // As many frames as the driver draws, unpaced (Mesa's switch for its
  // wait for the display, which the layer follows): the pace is the
  // pacing test's.
  Process program({programPath()}, server.display(), "", {"vblank_mode=0"});
  const Window window = x.waitForWindow(kTitle);
  if (window == None || !waitForGrey(x, window)) return fail("no grey cube");
  // Warm-up: one round of everything, so that the driver has met every
  // buffer size once; memory must stay flat from there on.
  for (int choice = 0; choice < 2; ++choice)
    if (Failure failure = chooseColorMaterial(x, window); !failure.empty())
      return fail(failure);
  if (!resizeThrough(x, window, frames, std::size(kSizes))) return false;
  for (int i = 0; i < 200; ++i)
    if (!frames.waitForFrame(5s)) return fail("the frames stopped");
  const long residentAtStart = residentKiB(program.pid());

  for (int choice = 1; choice <= options.choices; ++choice) {
    if (Failure failure = chooseColorMaterial(x, window); !failure.empty())
      return fail(failure);
    if (choice % 100 == 0 || choice == options.choices) {
      const bool colored = choice % 2 == 1;
      if (!(colored ? waitForColors(x, window) : waitForGrey(x, window)))
        return fail("the picture does not follow the choices");
    }
  }
  if (!resizeThrough(x, window, frames, options.resizes)) return false;

  frames.drain();
  for (long frame = 0; frame < options.frames; ++frame)
    if (!frames.waitForFrame(5s)) return fail("the frames stopped");
  const long residentAtEnd = residentKiB(program.pid());

  const bool colored = options.choices % 2 == 1;
  if (!(colored ? waitForColors(x, window) : waitForGrey(x, window)))
    return fail("the picture at the end is not what the choices say");
  std::printf(
      "| soak | %ld frames, %d choices, %d resizes | resident %ld KiB "
      "-> %ld KiB (%+ld) |\n",
      options.frames, options.choices, options.resizes, residentAtStart,
      residentAtEnd, residentAtEnd - residentAtStart);
  if (kJudgeMemory && residentAtEnd - residentAtStart > kFlatKiB)
    return fail("resident memory grew");
  x.requestClose(window);
  if (program.wait(10s) != 0) return fail("it did not end with status 0");
  return true;
}

}  // namespace

int main(int argc, char *argv[]) {
  const Options options = parse(argc, argv);
  if (options.frames < 1 || options.choices < 0 || options.resizes < 0) {
    std::fprintf(stderr,
                 "usage: soak [--frames N] [--choices N] [--resizes N]\n");
    return 2;
  }
  return soak(options) ? 0 : 1;
}
