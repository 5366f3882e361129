// SPDX-License-Identifier: MIT
// Playing a sequence's calls through a table of entry points.
#include "call_sequence.h"

namespace call_sequences {

void play(const CallSequence &sequence, const std::vector<Call> &calls,
          const GlCalls &gl, bool draw) {
  for (const Call &call : calls) {
    if (!draw && (call.op == Op::clear || call.op == Op::drawArrays)) continue;
    const GLfloat *v = call.values.data();
    const GLint *n = call.integers.data();
    switch (call.op) {
#define CALL_SEQUENCE_PLAY(op, entry, arguments) \
  case Op::op:                                   \
    gl.entry arguments;                          \
    break;
      CALL_SEQUENCE_CALLS(CALL_SEQUENCE_PLAY)
#undef CALL_SEQUENCE_PLAY
    }
  }
}

}  // namespace call_sequences
