// SPDX-License-Identifier: MIT
// The one OpenGL ES 2 shader program that draws as OpenGL ES 1.1 would:
// transform, per-vertex lighting, smooth colour.
#pragma once

#include <string>
#include <vector>

#include "es2.h"

namespace fixed_function {

struct State;

class Pipeline {
 public:
  // Compiles and links with the current context; a failure is kept in
  // error() and makes draw a no-op.
  explicit Pipeline(const Es2 &es2);
  Pipeline(const Pipeline &) = delete;
  Pipeline &operator=(const Pipeline &) = delete;

  const std::string &error() const { return error_; }

  // glDrawArrays with the state's vertex array, matrices and lighting.
  void draw(const State &state, GLenum mode, GLint first, GLsizei count);

 private:
  struct Uniforms {
    GLint modelview, projection, normalMatrix, lighting, normalize, colour,
        sceneColour, materialAmbient, materialDiffuse, materialSpecular,
        shininess, lightOn, lightAmbient, lightDiffuse, lightSpecular,
        lightPosition;
  };

  GLuint compile(GLenum type, const char *source);
  void setUniforms(const State &state);

  const Es2 &es2_;
  GLuint program_ = 0;
  GLuint buffer_ = 0;
  Uniforms uniforms_{};
  std::vector<GLfloat> packed_;
  std::string error_;
};

}  // namespace fixed_function
