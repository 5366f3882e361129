// SPDX-License-Identifier: MIT
// Runs N frames of the program (idle, display, glFinish) in a headless
// OpenGL ES-CM 1.1 context at 240x320, for instruction counting under
// callgrind. The toolkit calls display and idle make go to the tests'
// counting stand-ins.
#include <GLES/gl.h>

#include <cstdio>
#include <cstdlib>

#include "application.h"
#include "egl_context.h"

int main(int argc, char *argv[]) {
  const int frames = argc == 2 ? std::atoi(argv[1]) : 0;
  if (frames < 1) {
    std::fprintf(stderr, "usage: frame_loop FRAMES\n");
    return 2;
  }
  EglContext context(240, 320, preferredContextKind());
  if (!context.error().empty()) {
    std::fprintf(stderr, "frame_loop: %s\n", context.error().c_str());
    return 1;
  }
  app::initScene();
  app::reshape(240, 320);
  for (int i = 0; i < frames; ++i) {
    app::idle();
    app::display();
    glFinish();
  }
  return 0;
}
