// SPDX-License-Identifier: MIT
// The OpenGL ES 1.1 state the layer keeps, with the initial values GL ES
// 1.1 gives it, and the current context's copy.
#pragma once

#include <GLES/gl.h>

#include <array>
#include <memory>
#include <string>

#include "es2.h"
#include "matrix.h"

namespace gles1 {

using Rgba = std::array<GLfloat, 4>;

constexpr int kLights = 8;

struct Light {
  bool enabled = false;
  Rgba ambient{0, 0, 0, 1};
  Rgba diffuse{0, 0, 0, 1};   // light 0: white
  Rgba specular{0, 0, 0, 1};  // light 0: white
  Rgba position{0, 0, 1, 0};  // in eye space
};

struct Material {
  Rgba ambient{0.2f, 0.2f, 0.2f, 1};
  Rgba diffuse{0.8f, 0.8f, 0.8f, 1};
  Rgba specular{0, 0, 0, 1};
  Rgba emission{0, 0, 0, 1};
  GLfloat shininess = 0;
};

struct VertexArray {
  bool enabled = false;
  GLint size = 4;
  GLenum type = GL_FLOAT;
  GLsizei stride = 0;
  const void *pointer = nullptr;
};

// What the layer passes on to the driver, kept to be given again to a
// context that comes back empty after a loss.
struct DriverState {
  // The capabilities OpenGL ES 2 shares with OpenGL ES 1.1: bit i of set
  // says the program has set kCapabilities[i], and bit i of on the value
  // it set it to.
  static constexpr GLenum kCapabilities[] = {
      GL_BLEND,           GL_CULL_FACE,           GL_DEPTH_TEST,
      GL_DITHER,          GL_POLYGON_OFFSET_FILL, GL_SAMPLE_ALPHA_TO_COVERAGE,
      GL_SAMPLE_COVERAGE, GL_SCISSOR_TEST,        GL_STENCIL_TEST};
  unsigned set = 0, on = 0;
  GLenum depthFunc = GL_LESS;
  Rgba clearColor{0, 0, 0, 0};
  GLfloat clearDepth = 1;
  GLenum cullFace = GL_BACK;
  GLenum frontFace = GL_CCW;
  std::array<GLint, 4> viewport{};
  bool viewportSet = false;
};

class Pipeline;

struct State {
  explicit State(const Es2 &driver);
  ~State();

  Es2 es2;
  std::unique_ptr<Pipeline> pipeline;
  // No driver to draw with: the context is lost, or there never was one.
  bool lost = false;
  DriverState driver;

  GLenum matrixMode = GL_MODELVIEW;
  math::Matrix modelview = math::identity();
  math::Matrix projection = math::identity();

  bool lighting = false;
  bool colorMaterial = false;
  bool normalize = false;
  bool rescaleNormal = false;
  std::array<Light, kLights> lights{};
  Material front, back;
  Rgba sceneAmbient{0.2f, 0.2f, 0.2f, 1};
  // Counts the calls that may change the lights, the materials or the
  // lighting switches above, so that a draw gives them to the driver again
  // only after one (comparing them all at each draw costs a browser's
  // frame more than its draws).
  unsigned lightingChanges = 0;

  Rgba color{1, 1, 1, 1};
  std::array<GLfloat, 3> normal{0, 0, 1};
  VertexArray vertices;
  GLenum shadeModel = GL_SMOOTH;

  GLenum error = GL_NO_ERROR;  // the layer's own, before the driver's
  std::string version;         // GL_VERSION, kept for its pointer
};

// The current context's state (see beginContext).
State &current();

// Records error unless an earlier one is still unread, as OpenGL does.
void fail(GLenum error);

// Colour material: the current colour becomes both materials' ambient and
// diffuse, while it is on (a lighting change).
void trackColor(State &state);

}  // namespace gles1
