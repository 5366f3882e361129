// SPDX-License-Identifier: MIT
// The browser's WebGL calls under the names Emscripten gives them besides
// the usual ones, emscripten_gl*, for programs that define gl* themselves.
#include "es2.h"

#define GLES1_DECLARE(name) \
  extern "C" decltype(::gl##name) emscripten_gl##name;
GLES1_ES2_CALLS(GLES1_DECLARE)
#undef GLES1_DECLARE

namespace gles1 {

Es2 loadEs2() {
  Es2 es2;
#define GLES1_LOAD(name) es2.name = &emscripten_gl##name;
  GLES1_ES2_CALLS(GLES1_LOAD)
#undef GLES1_LOAD
  return es2;
}

}  // namespace gles1
