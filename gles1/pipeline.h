// SPDX-License-Identifier: MIT
// The one OpenGL ES 2 shader program that draws as OpenGL ES 1.1 would:
// transform, per-vertex lighting, smooth colour.
#pragma once

#include <vector>

#include "es2.h"

namespace gles1 {

struct State;

class Pipeline {
 public:
  // Starts compiling and linking with the current context.
  explicit Pipeline(const Es2 &es2);
  // Deletes what it made, unless forgotten.
  ~Pipeline();
  Pipeline(const Pipeline &) = delete;
  Pipeline &operator=(const Pipeline &) = delete;

  // glDrawArrays with the state's vertex array, matrices and lighting;
  // nothing where the driver could not build the shaders (said once, on
  // stderr).
  void draw(const State &state, GLenum mode, GLint first, GLsizei count);

  // What it made went with its context: nothing is left to delete.
  void forget();

 private:
  // The shader's uniforms, each member named as the uniform it locates.
  // clang-format off
#define GLES1_UNIFORMS(X) \
  X(modelview) X(projection) X(normalMatrix) X(lighting) X(normalizeNormal) \
  X(colour) X(sceneColour) X(materialAmbient) X(materialDiffuse) \
  X(materialSpecular) X(shininess) X(lightOn) X(lightAmbient) \
  X(lightDiffuse) X(lightSpecular) X(lightPosition)
  // clang-format on
  struct Uniforms {
#define GLES1_UNIFORM_MEMBER(name) GLint name = -1;
    GLES1_UNIFORMS(GLES1_UNIFORM_MEMBER)
#undef GLES1_UNIFORM_MEMBER
  };

  enum class Link { pending, done, failed };

  GLuint compile(GLenum type, const char *source);
  bool linked();
  void setUniforms(const State &state);

  const Es2 &es2_;
  GLuint vertexShader_ = 0, fragmentShader_ = 0, program_ = 0;
  Link link_ = Link::pending;
  GLuint buffer_ = 0;
  Uniforms uniforms_{};
  std::vector<GLfloat> packed_;
};

}  // namespace gles1
