// Runs the program on a virtual X server of its own for a few seconds and
// saves screenshots of its window: how ./run.sh shows the program where
// there is no display, and how the README's pictures are made.
#include <cstdio>
#include <string>

#include "support/image.h"
#include "support/process.h"
#include "support/wait.h"
#include "support/x11_session.h"
#include "support/xvfb.h"

namespace {

int fail(const char *message) {
  std::fprintf(stderr, "showcase: %s\n", message);
  return 1;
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
  const Window window = x.waitForWindow("15 - Lighting");
  if (window == None) return fail("the window did not appear");
  std::this_thread::sleep_for(2s);
  if (!save(x.grab(window), directory + "/lighting.png"))
    return fail("cannot write the screenshot");
  x.requestClose(window);
  if (lighting.wait(5s) != 0) return fail("the program did not end with 0");
  return 0;
}
