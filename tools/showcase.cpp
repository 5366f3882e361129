// SPDX-License-Identifier: MIT
// Runs the program on a virtual X server of its own for a few seconds and
// saves screenshots of its window: the grey material, the cube turning (an
// animated PNG of its own frames), the menu open on it, and the face
// colours. This is how ./run.sh shows the program where there is no
// display, and how the README's pictures are made.
#include <signal.h>

#include <cstdio>
#include <string>
#include <vector>

#include "frame_watch.h"
#include "image.h"
#include "process.h"
#include "program_driver.h"
#include "wait.h"
#include "x11_session.h"
#include "xvfb.h"

namespace {

// About two seconds of the cube turning, a frame each 2 and 3 degrees on.
constexpr int kAnimationFrames = 60;
constexpr int kFrameMs = 33;

int fail(const std::string &message) {
  std::fprintf(stderr, "showcase: %s\n", message.c_str());
  return 1;
}

// The program's frames one after the other, however fast it draws: it is
// let go until its next frame reaches the screen, then stopped while the
// frame is read. A stop may come a frame late, so a frame that shows
// nothing new is left out.
std::vector<Image> framesOf(const X11Session &x, FrameWatch &frames,
                            Window window, pid_t program, int count) {
  std::vector<Image> images;
  while (int(images.size()) < count) {
    frames.drain();
    kill(program, SIGCONT);
    const bool drawn = frames.waitForFrame(5s);
    kill(program, SIGSTOP);
    if (!drawn) break;
    Image image = x.grab(window);
    if (images.empty() || image != images.back())
      images.push_back(std::move(image));
  }
  kill(program, SIGCONT);
  return images;
}

bool save(const Image &image, const std::string &path) {
  if (!writePng(image, path)) return false;
  std::printf("saved %s\n", path.c_str());
  return true;
}

}  // namespace

int main(int argc, char *argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: showcase PROGRAM OUTPUT_DIRECTORY\n");
    return 2;
  }
  const std::string program = argv[1], directory = argv[2];
  Xvfb server;
  if (server.display().empty()) return fail("Xvfb did not start");
  X11Session x(server.display());
  Process lighting({program}, server.display());
  const Window window = x.waitForWindow(kTitle);
  if (window == None || !waitForGrey(x, window))
    return fail("the window did not show the grey cube");
  std::this_thread::sleep_for(1s);
  if (!save(x.grab(window), directory + "/grey.png"))
    return fail("cannot write the screenshots");

  FrameWatch frames(server.display());
  const std::vector<Image> turning =
      framesOf(x, frames, window, lighting.pid(), kAnimationFrames);
  if (int(turning.size()) < kAnimationFrames)
    return fail("the program stopped drawing");
  const std::string animation = directory + "/turning.png";
  if (!writeAnimatedPng(turning, kFrameMs, animation))
    return fail("cannot write " + animation);
  std::printf("saved %s\n", animation.c_str());

  Window menu = None;
  if (Failure failure = openMenu(x, window, menu); !failure.empty())
    return fail(failure);
  save(x.grab(window), directory + "/menu.png");  // the menu on top
  if (Failure failure = chooseEntry(x, menu, 0); !failure.empty())
    return fail(failure);
  if (!waitForColors(x, window))
    return fail("Color Material did not colour the faces");
  // A pose that shows more than one of the three colours.
  Image colored;
  waitUntil([&] {
    colored = x.grab(window);
    int reds = 0, greens = 0, blues = 0;
    for (const Rgb &c : colored.pixels) {
      reds += c.r > 0;
      greens += c.g > 0;
      blues += c.b > 0;
    }
    return (reds > 2000) + (greens > 2000) + (blues > 2000) >= 2;
  });
  save(colored, directory + "/color-material.png");

  x.requestClose(window);
  if (lighting.wait(5s) != 0) return fail("the program did not end with 0");
  return 0;
}
