// SPDX-License-Identifier: MIT
// Playing a scene's calls through a table of entry points.
#include "scene.h"

namespace scenes {

void play(const Scene &scene, const std::vector<Call> &calls, const GlCalls &gl,
          bool draw) {
  for (const Call &call : calls) {
    if (!draw && (call.op == Op::clear || call.op == Op::drawArrays)) continue;
    const GLfloat *v = call.values.data();
    const GLint *n = call.integers.data();
    switch (call.op) {
#define SCENES_PLAY(op, entry, arguments) \
  case Op::op:                            \
    gl.entry arguments;                   \
    break;
      SCENES_CALLS(SCENES_PLAY)
#undef SCENES_PLAY
    }
  }
}

}  // namespace scenes
