// SPDX-License-Identifier: MIT
// Random call sequences for the layer's differential tests: a sequence is
// data, the list of OpenGL ES 1.1 calls it makes with their arguments,
// drawn from a seed; it is played through a table of entry points (gl_calls.h),
// the layer's or the driver's, and written out one call a line.
#pragma once

#include <GLES/gl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gl_calls.h"

namespace call_sequences {

constexpr int kSize = 64;  // the pictures' width and height

// Each call a sequence may make: its Op, the entry point it plays (a GlCalls
// member) and that entry point's arguments, read from the Call being
// played (call, its values v and integers n) and the sequence (a vertex
// pointer is an offset into its vertices). A new call is one line here.
// clang-format off
#define CALL_SEQUENCE_CALLS(X) \
  X(clearColor, ClearColor, (v[0], v[1], v[2], v[3])) \
  X(clearDepth, ClearDepthf, (v[0])) \
  X(clear, Clear, (call.name)) \
  X(viewport, Viewport, (n[0], n[1], n[2], n[3])) \
  X(matrixMode, MatrixMode, (call.name)) \
  X(loadIdentity, LoadIdentity, ()) \
  X(loadMatrix, LoadMatrixf, (v)) \
  X(multMatrix, MultMatrixf, (v)) \
  X(rotate, Rotatef, (v[0], v[1], v[2], v[3])) \
  X(translate, Translatef, (v[0], v[1], v[2])) \
  X(scale, Scalef, (v[0], v[1], v[2])) \
  X(enable, Enable, (call.name)) \
  X(disable, Disable, (call.name)) \
  X(enableClientState, EnableClientState, (call.name)) \
  X(light, Lightfv, (call.name, call.parameter, v)) \
  X(material, Materialfv, (call.name, call.parameter, v)) \
  X(color, Color4f, (v[0], v[1], v[2], v[3])) \
  X(normal, Normal3f, (v[0], v[1], v[2])) \
  X(depthFunc, DepthFunc, (call.name)) \
  X(cullFace, CullFace, (call.name)) \
  X(frontFace, FrontFace, (call.name)) \
  X(vertexPointer, VertexPointer, \
    (n[0], GL_FLOAT, n[1], sequence.vertices.data() + n[2])) \
  X(drawArrays, DrawArrays, (call.name, n[0], n[1]))
// clang-format on

enum class Op {
#define CALL_SEQUENCE_OP(op, entry, arguments) op,
  CALL_SEQUENCE_CALLS(CALL_SEQUENCE_OP)
#undef CALL_SEQUENCE_OP
};

struct Call {
  Op op;
  GLenum name = 0, parameter = 0;  // the enums, in the call's order
  std::vector<GLfloat> values;     // the floats, in the call's order
  std::vector<GLint> integers;     // sizes, strides, offsets, counts
};

struct CallSequence {
  std::uint64_t seed = 0;
  bool pointLights = true;        // else every light is directional
  std::vector<GLfloat> vertices;  // what the vertex pointers point into
  std::vector<Call> calls;
};

// The sequence of that seed. Each starts from OpenGL ES 1.1's initial state
// (see initialState), whatever the sequence before it left.
//
// Without point lights, for Mesa's OpenGL ES-CM 1.1: it interpolates the
// lit colours of a primitive's vertices before it clamps them, where
// OpenGL ES 1.1 (and Mesa's desktop context) clamps each vertex's colour
// first, which differs where one is above 1 and the others are not.
// Directional lights and a viewer at infinity light every vertex of a
// shape (one normal) alike, and then the order does not matter.
CallSequence generate(std::uint64_t seed, bool pointLights = true);

// Calls that set every state a sequence may change to its initial value.
const std::vector<Call> &initialState();

// Plays the calls through the table; draws (and clears) only if asked.
void play(const CallSequence &sequence, const std::vector<Call> &calls,
          const GlCalls &gl, bool draw = true);

// The call as C, e.g. "glLightfv(GL_LIGHT2, GL_POSITION, {1, 0, 0, 0})".
std::string describe(const Call &call);
// The sequence, one call a line, and its vertices.
std::string describe(const CallSequence &sequence);

// The name of an enum the sequences and tests use, else its hexadecimal value.
std::string enumName(GLenum value);

// The run's seed and count of sequences: --seed N and --sequences N on the
// command line, else LIGHTING_SEED and LIGHTING_SEQUENCES, else the suite's.
struct Run {
  std::uint64_t seed = 1117;
  int sequences = 300;
};
Run &run();
// Takes --seed and --sequences out of the arguments; false on a bad value.
bool parseRun(int &argc, char **argv);

}  // namespace call_sequences
