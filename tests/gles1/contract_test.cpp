// SPDX-License-Identifier: MIT
// What the OpenGL ES 1.1 layer refuses, as a table: calls of what it lacks
// (gles1/context.h) or of values out of range, with the layer's error and
// OpenGL ES 1.1's. A refused call leaves the state as it was, and
// glGetError reports it once. Where Mesa has OpenGL ES-CM 1.1 the table
// runs there too, so its column is Mesa's answer, not only our reading:
// the same error, or none for what only the layer lacks.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "call_sequence.h"
#include "egl_context.h"
#include "gl_calls.h"

namespace {

using Values = std::vector<GLfloat>;

// Where the refused queries would write.
std::array<GLfloat, 16> answer;
std::array<void *, 1> pointerAnswer;

struct Refusal {
  const char *name;
  std::function<void(const GlCalls &)> call;
  // The state the call would change, read without an error.
  std::function<Values(const GlCalls &)> probe;
  GLenum layer;  // the layer's error
  GLenum es11;   // OpenGL ES 1.1's: GL_NO_ERROR where it has what the
                 // layer lacks
  // Mesa 22 records the error for a negative stride but sets the stride
  // all the same; OpenGL ES 1.1 leaves the state of a refused call as it
  // was, as the layer does.
  bool mesaChangesState = false;
  friend void PrintTo(const Refusal &r, std::ostream *out) { *out << r.name; }
};

auto enabled(std::vector<GLenum> capabilities) {
  return [capabilities](const GlCalls &gl) {
    Values values;
    for (GLenum capability : capabilities)
      values.push_back(gl.IsEnabled(capability));
    return values;
  };
}

auto lightState(GLenum light) {
  return [light](const GlCalls &gl) {
    Values values;
    for (GLenum parameter :
         {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_POSITION}) {
      GLfloat v[4];
      gl.GetLightfv(light, parameter, v);
      values.insert(values.end(), v, v + 4);
    }
    return values;
  };
}

auto materialState(GLenum parameter) {
  return [parameter](const GlCalls &gl) {
    Values values;
    for (GLenum face : {GL_FRONT, GL_BACK}) {
      GLfloat v[4] = {};
      gl.GetMaterialfv(face, parameter, v);
      values.insert(values.end(), v, v + 4);
    }
    return values;
  };
}

auto integers(std::vector<GLenum> names) {
  return [names](const GlCalls &gl) {
    Values values;
    for (GLenum name : names) {
      GLint value = 0;
      gl.GetIntegerv(name, &value);
      values.push_back(float(value));
    }
    return values;
  };
}

// What the refused queries left where they would write.
Values written(const GlCalls &) {
  Values values(answer.begin(), answer.end());
  values.push_back(pointerAnswer[0] == nullptr ? 0 : 1);
  return values;
}

// The pixel the refused draws would have drawn over.
Values pixel(const GlCalls &gl) {
  GLubyte rgba[4];
  gl.ReadPixels(2, 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return {float(rgba[0]), float(rgba[1]), float(rgba[2]), float(rgba[3])};
}

Refusal enabling(const char *name, GLenum capability, GLenum es11) {
  return {name, [capability](const GlCalls &gl) { gl.Enable(capability); },
          enabled({capability}), GL_INVALID_ENUM, es11};
}

Refusal lightParameter(const char *name, GLenum parameter, Values values,
                       GLenum es11) {
  return {name,
          [parameter, values](const GlCalls &gl) {
            gl.Lightfv(GL_LIGHT0, parameter, values.data());
          },
          lightState(GL_LIGHT0), GL_INVALID_ENUM, es11};
}

constexpr GLenum kEnum = GL_INVALID_ENUM, kValue = GL_INVALID_VALUE,
                 kNone = GL_NO_ERROR;

const Values kGrey{0.5f, 0.5f, 0.5f, 1};
// A triangle over the whole picture, after a vertex that is not its own
// (where a negative first would start).
const GLfloat kVertices[] = {0, 0, -1, -1, 3, -1, -1, 3};
const GLfloat *const kTriangle = kVertices + 2;

// The layer lacks spot lights and attenuation: each of their parameters is
// an unknown name to it (GL_INVALID_ENUM), even with a value OpenGL ES 1.1
// would refuse as out of range (GL_INVALID_VALUE).
const std::vector<Refusal> kRefusals = {
    // Capabilities.
    {"EnableLight8", [](const GlCalls &gl) { gl.Enable(GL_LIGHT0 + 8); },
     enabled({GL_LIGHT0, GL_LIGHT1, GL_LIGHT2, GL_LIGHT3, GL_LIGHT4, GL_LIGHT5,
              GL_LIGHT6, GL_LIGHT7}),
     kEnum, kEnum},
    enabling("EnableTexture2D", GL_TEXTURE_2D, kNone),
    enabling("EnableFog", GL_FOG, kNone),
    enabling("EnableAlphaTest", GL_ALPHA_TEST, kNone),
    enabling("EnableColorLogicOp", GL_COLOR_LOGIC_OP, kNone),
    enabling("EnablePointSmooth", GL_POINT_SMOOTH, kNone),
    enabling("EnableLineSmooth", GL_LINE_SMOOTH, kNone),
    enabling("EnableMultisample", GL_MULTISAMPLE, kNone),
    enabling("EnableSampleAlphaToOne", GL_SAMPLE_ALPHA_TO_ONE, kNone),
    enabling("EnableClipPlane0", GL_CLIP_PLANE0, kNone),
    {"DisableFog", [](const GlCalls &gl) { gl.Disable(GL_FOG); },
     enabled({GL_FOG}), kEnum, kNone},
    // Arrays.
    {"EnableNormalArray",
     [](const GlCalls &gl) { gl.EnableClientState(GL_NORMAL_ARRAY); },
     enabled({GL_NORMAL_ARRAY}), kEnum, kNone},
    {"EnableColorArray",
     [](const GlCalls &gl) { gl.EnableClientState(GL_COLOR_ARRAY); },
     enabled({GL_COLOR_ARRAY}), kEnum, kNone},
    {"EnableTextureCoordArray",
     [](const GlCalls &gl) { gl.EnableClientState(GL_TEXTURE_COORD_ARRAY); },
     enabled({GL_TEXTURE_COORD_ARRAY}), kEnum, kNone},
    {"EnableClientStateOfNoArray",
     [](const GlCalls &gl) { gl.EnableClientState(GL_LIGHTING); },
     enabled({GL_LIGHTING, GL_VERTEX_ARRAY}), kEnum, kEnum},
    {"VertexPointerOfOneCoordinate",
     [](const GlCalls &gl) { gl.VertexPointer(1, GL_FLOAT, 0, kTriangle); },
     integers({GL_VERTEX_ARRAY_SIZE, GL_VERTEX_ARRAY_STRIDE}), kValue, kValue},
    {"VertexPointerOfNegativeStride",
     [](const GlCalls &gl) { gl.VertexPointer(2, GL_FLOAT, -8, kTriangle); },
     integers({GL_VERTEX_ARRAY_SIZE, GL_VERTEX_ARRAY_STRIDE}), kValue, kValue,
     true},
    {"VertexPointerOfShorts",
     [](const GlCalls &gl) { gl.VertexPointer(2, GL_SHORT, 0, kTriangle); },
     integers({GL_VERTEX_ARRAY_SIZE, GL_VERTEX_ARRAY_TYPE}), kEnum, kNone},
    {"VertexPointerOfFixed",
     [](const GlCalls &gl) { gl.VertexPointer(2, GL_FIXED, 0, kTriangle); },
     integers({GL_VERTEX_ARRAY_SIZE, GL_VERTEX_ARRAY_TYPE}), kEnum, kNone},
    {"VertexPointerOfUnsignedBytes",
     [](const GlCalls &gl) {
       gl.VertexPointer(2, GL_UNSIGNED_BYTE, 0, kTriangle);
     },
     integers({GL_VERTEX_ARRAY_SIZE, GL_VERTEX_ARRAY_TYPE}), kEnum, kEnum},
    {"DrawArraysOfNegativeCount",
     [](const GlCalls &gl) { gl.DrawArrays(GL_TRIANGLES, 0, -3); }, pixel,
     kValue, kValue},
    // OpenGL ES 1.1 names no error for it (Mesa takes it): the layer
    // refuses to read before the array.
    {"DrawArraysOfNegativeFirst",
     [](const GlCalls &gl) { gl.DrawArrays(GL_TRIANGLES, -1, 3); }, pixel,
     kValue, kNone},
    {"DrawArraysOfUnknownMode",
     [](const GlCalls &gl) { gl.DrawArrays(GL_TRIANGLE_FAN + 1, 0, 3); }, pixel,
     kEnum, kEnum},
    // Matrices.
    {"MatrixModeTexture", [](const GlCalls &gl) { gl.MatrixMode(GL_TEXTURE); },
     integers({GL_MATRIX_MODE}), kEnum, kNone},
    {"MatrixModeOfNoMatrix",
     [](const GlCalls &gl) { gl.MatrixMode(GL_LIGHTING); },
     integers({GL_MATRIX_MODE}), kEnum, kEnum},
    // Lights.
    {"LightOfLight8",
     [](const GlCalls &gl) {
       gl.Lightfv(GL_LIGHT0 + 8, GL_DIFFUSE, kGrey.data());
     },
     lightState(GL_LIGHT7), kEnum, kEnum},
    lightParameter("LightSpotDirection", GL_SPOT_DIRECTION, {0, 0, 1, 0},
                   kNone),
    lightParameter("LightSpotExponent", GL_SPOT_EXPONENT, {10}, kNone),
    lightParameter("LightSpotExponentAbove128", GL_SPOT_EXPONENT, {129},
                   kValue),
    lightParameter("LightSpotCutoff", GL_SPOT_CUTOFF, {45}, kNone),
    lightParameter("LightSpotCutoffAbove90", GL_SPOT_CUTOFF, {100}, kValue),
    lightParameter("LightConstantAttenuation", GL_CONSTANT_ATTENUATION, {2},
                   kNone),
    lightParameter("LightNegativeAttenuation", GL_LINEAR_ATTENUATION, {-1},
                   kValue),
    lightParameter("LightQuadraticAttenuation", GL_QUADRATIC_ATTENUATION,
                   {0.5f}, kNone),
    lightParameter("LightShininess", GL_SHININESS, {10}, kEnum),
    lightParameter("LightAmbientAndDiffuse", GL_AMBIENT_AND_DIFFUSE, kGrey,
                   kEnum),
    // Materials.
    {"MaterialShininessAbove128",
     [](const GlCalls &gl) {
       const GLfloat shininess = 128.5f;
       gl.Materialfv(GL_FRONT_AND_BACK, GL_SHININESS, &shininess);
     },
     materialState(GL_SHININESS), kValue, kValue},
    {"MaterialShininessBelow0",
     [](const GlCalls &gl) {
       const GLfloat shininess = -1;
       gl.Materialfv(GL_FRONT_AND_BACK, GL_SHININESS, &shininess);
     },
     materialState(GL_SHININESS), kValue, kValue},
    {"MaterialOfTheFrontAlone",
     [](const GlCalls &gl) {
       gl.Materialfv(GL_FRONT, GL_DIFFUSE, kGrey.data());
     },
     materialState(GL_DIFFUSE), kEnum, kEnum},
    {"MaterialPosition",
     [](const GlCalls &gl) {
       gl.Materialfv(GL_FRONT_AND_BACK, GL_POSITION, kGrey.data());
     },
     materialState(GL_AMBIENT), kEnum, kEnum},
    {"ShadeModelOfNoModel",
     [](const GlCalls &gl) { gl.ShadeModel(GL_LIGHTING); },
     integers({GL_SHADE_MODEL}), kEnum, kEnum},
    // Queries.
    {"GetLightSpotCutoff",
     [](const GlCalls &gl) {
       gl.GetLightfv(GL_LIGHT0, GL_SPOT_CUTOFF, answer.data());
     },
     written, kEnum, kNone},
    {"GetLightOfLight8",
     [](const GlCalls &gl) {
       gl.GetLightfv(GL_LIGHT0 + 8, GL_AMBIENT, answer.data());
     },
     written, kEnum, kEnum},
    {"GetMaterialOfBothFaces",
     [](const GlCalls &gl) {
       gl.GetMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, answer.data());
     },
     written, kEnum, kEnum},
    {"GetMaterialAmbientAndDiffuse",
     [](const GlCalls &gl) {
       gl.GetMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, answer.data());
     },
     written, kEnum, kEnum},
    {"GetFogColor",
     [](const GlCalls &gl) { gl.GetFloatv(GL_FOG_COLOR, answer.data()); },
     written, kEnum, kNone},
    {"GetTextureMatrix",
     [](const GlCalls &gl) { gl.GetFloatv(GL_TEXTURE_MATRIX, answer.data()); },
     written, kEnum, kNone},
    {"GetModelviewStackDepth",
     [](const GlCalls &gl) {
       gl.GetFloatv(GL_MODELVIEW_STACK_DEPTH, answer.data());
     },
     written, kEnum, kNone},
    {"GetLightModelTwoSide",
     [](const GlCalls &gl) {
       gl.GetFloatv(GL_LIGHT_MODEL_TWO_SIDE, answer.data());
     },
     written, kEnum, kNone},
    {"GetNormalArrayPointer",
     [](const GlCalls &gl) {
       gl.GetPointerv(GL_NORMAL_ARRAY_POINTER, pointerAnswer.data());
     },
     written, kEnum, kNone},
};

// The layer, or Mesa's OpenGL ES-CM 1.1.
class Contract
    : public ::testing::TestWithParam<std::tuple<ContextKind, Refusal>> {};

TEST_P(Contract, RefusedAsOpenGlEs11Does) {
  const auto &[kind, refusal] = GetParam();
  const bool ofLayer = kind == ContextKind::gles1LayerOnGlEs2;
  if (!isAvailable(kind))
    GTEST_SKIP() << "this machine's EGL makes no OpenGL ES-CM 1.1 context "
                    "(Mesa 25 has none): the layer's column is checked alone";
  EglContext context(8, 8, kind);
  ASSERT_EQ(context.error(), "");
  GlCalls gl;
  if (ofLayer) {
    gl = layerCalls();
  } else {
    ASSERT_TRUE(driverCalls(gl)) << "EGL lacks an entry point";
  }
  const GLenum expected = ofLayer ? refusal.layer : refusal.es11;
  // With the vertex array off, and on: a draw is refused either way.
  for (bool arrayOn : {false, true}) {
    SCOPED_TRACE(arrayOn ? "the vertex array on" : "the vertex array off");
    gl.ClearColor(0.25f, 0.5f, 0.75f, 1);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    gl.VertexPointer(2, GL_FLOAT, 0, kTriangle);
    (arrayOn ? gl.EnableClientState : gl.DisableClientState)(GL_VERTEX_ARRAY);
    answer.fill(-7);
    pointerAnswer[0] = nullptr;
    ASSERT_EQ(call_sequences::enumName(gl.GetError()), "GL_NO_ERROR");

    const Values before = refusal.probe(gl);
    // Twice: the second error is not kept besides the first.
    refusal.call(gl);
    refusal.call(gl);
    EXPECT_EQ(call_sequences::enumName(gl.GetError()),
              call_sequences::enumName(expected));
    EXPECT_EQ(call_sequences::enumName(gl.GetError()), "GL_NO_ERROR");
    if (expected != GL_NO_ERROR && (ofLayer || !refusal.mesaChangesState)) {
      EXPECT_EQ(refusal.probe(gl), before) << "the state changed";
    }
    EXPECT_EQ(call_sequences::enumName(gl.GetError()), "GL_NO_ERROR")
        << "reading the state back";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Gles1Layer, Contract,
    ::testing::Combine(::testing::Values(ContextKind::gles1LayerOnGlEs2,
                                         ContextKind::openGlEs11),
                       ::testing::ValuesIn(kRefusals)),
    [](const auto &info) {
      const ContextKind kind = std::get<0>(info.param);
      return std::string(kind == ContextKind::gles1LayerOnGlEs2
                             ? "Layer"
                             : "OpenGlEs11") +
             "_" + std::get<1>(info.param).name;
    });

}  // namespace
