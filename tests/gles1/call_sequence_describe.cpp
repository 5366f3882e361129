// SPDX-License-Identifier: MIT
// Writing a sequence out as C, one call a line.
#include <array>
#include <cstdio>
#include <sstream>

#include "call_sequence.h"

namespace call_sequences {

namespace {

// The cases come from the list that also defines Op, so a call added there gets its name here too:
// Op::color becomes "gl" plus its entry ClearColor's neighbour column, "glColor4f".
const char *opName(Op op) {
  switch (op) {
#define CALL_SEQUENCE_NAME(op, entry, arguments) \
  case Op::op:                                   \
    return "gl" #entry;
    CALL_SEQUENCE_CALLS(CALL_SEQUENCE_NAME)
#undef CALL_SEQUENCE_NAME
  }
  // Reached only by a value that is no enumerator, since the generated cases cover the whole of
  // Op.
  return "?";
}

// Drawing modes need a lookup of their own: GL_POINTS is 0, which enumName would write as
// GL_NO_ERROR.
const char *modeName(GLenum mode) {
  // Indexed by the mode's value, so the order must stay that of the GL constants, from GL_POINTS
  // at 0 to GL_TRIANGLE_FAN at 6.
  static constexpr std::array<const char *, 7> kModes{
      "GL_POINTS",    "GL_LINES",          "GL_LINE_LOOP",   "GL_LINE_STRIP",
      "GL_TRIANGLES", "GL_TRIANGLE_STRIP", "GL_TRIANGLE_FAN"};
  return mode < kModes.size() ? kModes[mode] : "?";
}

// Nine significant digits tell any two floats apart, so a value read back as a float is the one
// played: 0.1f is written 0.100000001.
std::string number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", double(value));
  return text;
}

std::string list(const std::vector<GLfloat> &values) {
  std::string text;
  for (float value : values) text += (text.empty() ? "" : ", ") + number(value);
  return text;
}

}  // namespace

std::string describe(const Call &call) {
  std::string args;
  auto add = [&args](const std::string &arg) {
    args += (args.empty() ? "" : ", ") + arg;
  };
  switch (call.op) {
    // The mask is written out, as enumName knows single enums and not combinations; generate makes
    // its clears with just these two bits.
    case Op::clear:
      add("GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT");
      break;
    case Op::light:
    case Op::material:
      add(enumName(call.name));
      add(enumName(call.parameter));
      add("{" + list(call.values) + "}");
      break;
    case Op::loadMatrix:
    case Op::multMatrix:
      add("{" + list(call.values) + "}");
      break;
    // The stride is in bytes but the offset counts floats: {3, 16, 40} gives "3, GL_FLOAT, 16,
    // vertices + 40".
    case Op::vertexPointer:
      add(std::to_string(call.integers[0]));
      add("GL_FLOAT");
      add(std::to_string(call.integers[1]));
      add("vertices + " + std::to_string(call.integers[2]));
      break;
    case Op::drawArrays:
      add(modeName(call.name));
      for (GLint n : call.integers) add(std::to_string(n));
      break;
    case Op::viewport:
      for (GLint n : call.integers) add(std::to_string(n));
      break;
    default:
      // A name of 0 stands for no enum argument, so loadIdentity comes out as "glLoadIdentity();".
      // Integers are not written here: a call that has them needs a case of its own.
      if (call.name) add(enumName(call.name));
      if (!call.values.empty()) add(list(call.values));
  }
  return std::string(opName(call.op)) + "(" + args + ");";
}

std::string describe(const CallSequence &sequence) {
  std::ostringstream out;
  out << "// seed " << sequence.seed
      << (sequence.pointLights ? "" : ", directional lights only")
      << ", after the calls that set the initial state\n";
  for (const Call &call : sequence.calls) out << describe(call) << "\n";
  // One flat list with the padding and undrawn vertices left in, so that the offsets in the vertex
  // pointers still count correctly.
  out << "// vertices: {" << list(sequence.vertices) << "}\n";
  return out.str();
}

std::string enumName(GLenum value) {
  struct Named {
    GLenum value;
    const char *name;
  };
  // clang-format off
#define GLES1_NAMED(name) {name, #name},
  static constexpr Named kNames[] = {
    GLES1_NAMED(GL_NO_ERROR) GLES1_NAMED(GL_INVALID_ENUM)
    GLES1_NAMED(GL_INVALID_VALUE) GLES1_NAMED(GL_INVALID_OPERATION)
    GLES1_NAMED(GL_MODELVIEW) GLES1_NAMED(GL_PROJECTION) GLES1_NAMED(GL_TEXTURE)
    GLES1_NAMED(GL_LIGHTING) GLES1_NAMED(GL_COLOR_MATERIAL)
    GLES1_NAMED(GL_NORMALIZE) GLES1_NAMED(GL_RESCALE_NORMAL)
    GLES1_NAMED(GL_DEPTH_TEST) GLES1_NAMED(GL_CULL_FACE)
    GLES1_NAMED(GL_TEXTURE_2D) GLES1_NAMED(GL_FOG) GLES1_NAMED(GL_ALPHA_TEST)
    GLES1_NAMED(GL_COLOR_LOGIC_OP) GLES1_NAMED(GL_POINT_SMOOTH)
    GLES1_NAMED(GL_LINE_SMOOTH) GLES1_NAMED(GL_MULTISAMPLE)
    GLES1_NAMED(GL_SAMPLE_ALPHA_TO_ONE) GLES1_NAMED(GL_CLIP_PLANE0)
    GLES1_NAMED(GL_VERTEX_ARRAY) GLES1_NAMED(GL_NORMAL_ARRAY)
    GLES1_NAMED(GL_COLOR_ARRAY) GLES1_NAMED(GL_TEXTURE_COORD_ARRAY)
    GLES1_NAMED(GL_AMBIENT) GLES1_NAMED(GL_DIFFUSE) GLES1_NAMED(GL_SPECULAR)
    GLES1_NAMED(GL_POSITION) GLES1_NAMED(GL_EMISSION) GLES1_NAMED(GL_SHININESS)
    GLES1_NAMED(GL_AMBIENT_AND_DIFFUSE) GLES1_NAMED(GL_SPOT_DIRECTION)
    GLES1_NAMED(GL_SPOT_EXPONENT) GLES1_NAMED(GL_SPOT_CUTOFF)
    GLES1_NAMED(GL_CONSTANT_ATTENUATION) GLES1_NAMED(GL_LINEAR_ATTENUATION)
    GLES1_NAMED(GL_QUADRATIC_ATTENUATION)
    GLES1_NAMED(GL_FRONT) GLES1_NAMED(GL_BACK) GLES1_NAMED(GL_FRONT_AND_BACK)
    GLES1_NAMED(GL_CW) GLES1_NAMED(GL_CCW)
    GLES1_NAMED(GL_NEVER) GLES1_NAMED(GL_LESS) GLES1_NAMED(GL_EQUAL)
    GLES1_NAMED(GL_LEQUAL) GLES1_NAMED(GL_GREATER) GLES1_NAMED(GL_NOTEQUAL)
    GLES1_NAMED(GL_GEQUAL) GLES1_NAMED(GL_ALWAYS)
    GLES1_NAMED(GL_MATRIX_MODE) GLES1_NAMED(GL_DEPTH_FUNC)
    GLES1_NAMED(GL_CULL_FACE_MODE) GLES1_NAMED(GL_FRONT_FACE)
    GLES1_NAMED(GL_VERTEX_ARRAY_SIZE) GLES1_NAMED(GL_VERTEX_ARRAY_STRIDE)
  };
#undef GLES1_NAMED
  // clang-format on
  if (value >= GL_LIGHT0 && value < GL_LIGHT0 + 8)
    return "GL_LIGHT" + std::to_string(value - GL_LIGHT0);
  // The first match wins, so of two names sharing a value the earlier one is written.
  for (const Named &named : kNames)
    if (named.value == value) return named.name;
  char text[16];
  // At least four digits, as in the GL headers: a value of 4, not in the table, becomes "0x0004".
  std::snprintf(text, sizeof text, "0x%04x", value);
  return text;
}

}  // namespace call_sequences
