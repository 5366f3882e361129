// SPDX-License-Identifier: MIT
// The browser's WebGL calls under the names Emscripten gives them besides
// the usual ones, emscripten_gl*, for programs that define gl* themselves.
#include "es2.h"

#define FIXED_FUNCTION_DECLARE(name) \
  extern "C" decltype(::gl##name) emscripten_gl##name;
FIXED_FUNCTION_ES2_CALLS(FIXED_FUNCTION_DECLARE)
#undef FIXED_FUNCTION_DECLARE

namespace gles1 {

Es2 loadEs2() {
  Es2 es2;
#define FIXED_FUNCTION_LOAD(name) es2.name = &emscripten_gl##name;
  FIXED_FUNCTION_ES2_CALLS(FIXED_FUNCTION_LOAD)
#undef FIXED_FUNCTION_LOAD
  return es2;
}

}  // namespace gles1
