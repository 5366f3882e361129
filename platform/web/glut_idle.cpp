// SPDX-License-Identifier: MIT
// glutIdleFunc, once per frame the browser shows (glut_frame_loop.js), as
// a toolkit on a display whose buffer swap waits for the screen runs it.
#include <GL/glut.h>
#include <emscripten/emscripten.h>

#include "web_page.h"

namespace {

void (*idleCallback)() = nullptr;

}  // namespace

extern "C" {

void glutIdleFunc(void (*callback)()) {
  idleCallback = callback;
  if (callback) lightingRunEachFrame();
}

// Called by the page's frame loop; 0 ends the loop.
EMSCRIPTEN_KEEPALIVE int lightingIdle() {
  if (idleCallback) idleCallback();
  return idleCallback != nullptr;
}

}  // extern "C"
