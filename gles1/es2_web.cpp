// SPDX-License-Identifier: MIT
// The browser's WebGL calls under the names Emscripten gives them besides
// the usual ones, emscripten_gl*, for programs that define gl* themselves.
#include "es2.h"

#define GLES1_DECLARE(name) \
  extern "C" decltype(::gl##name) emscripten_gl##name;
GLES1_ES2_CALLS(GLES1_DECLARE)
#undef GLES1_DECLARE

namespace gles1 {

namespace {

// The browser flushes WebGL's calls itself when the task that made them
// ends, before it shows the frame; a flush of one's own in the middle
// only costs (in Chromium, a third of the program's script time a frame).
void noFlush() {}

}  // namespace

Es2 loadEs2() {
  Es2 es2;
#define GLES1_LOAD(name) es2.name = &emscripten_gl##name;
  GLES1_ES2_CALLS(GLES1_LOAD)
#undef GLES1_LOAD
  es2.Flush = &noFlush;
  return es2;
}

}  // namespace gles1
