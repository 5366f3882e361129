// SPDX-License-Identifier: MIT
// The one OpenGL ES 2 shader program that draws as OpenGL ES 1.1 would:
// transform, per-vertex lighting, smooth colour.
#pragma once

#include <array>
#include <cstring>
#include <vector>

#include "es2.h"

namespace gles1 {

struct State;
struct VertexArray;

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
  X(normalScale) X(color) X(material) X(lightOn) \
  X(lightAmbient) X(lightDiffuse) X(lightSpecular) X(lightPosition)
  // clang-format on
  struct Uniforms {
#define GLES1_UNIFORM_MEMBER(name) GLint name = -1;
    GLES1_UNIFORMS(GLES1_UNIFORM_MEMBER)
#undef GLES1_UNIFORM_MEMBER
  };

  // The value a uniform was last given (none at first): differs(now)
  // says whether now is another, and keeps it.
  template <typename T, size_t N>
  struct Last {
    bool given = false;
    std::array<T, N> value{};
    bool differs(const T *now) {
      if (given && std::memcmp(value.data(), now, sizeof value) == 0)
        return false;
      std::memcpy(value.data(), now, sizeof value);
      given = true;
      return true;
    }
  };
  struct Sent {
    Last<GLfloat, 16> modelview, projection;
    Last<GLfloat, 16> normalMatrixOf;  // the modelview it was made from
    Last<GLint, 1> lighting, normalizeNormal;
    Last<GLfloat, 4> color;
    Last<GLfloat, 4 * 4> material;
    Last<GLfloat, 1> normalScale;
    Last<GLint, 8> lightOn;
    Last<GLfloat, 4 * 8> lightAmbient, lightDiffuse, lightSpecular,
        lightPosition;
    // State::lightingChanges when the lights and materials were given.
    Last<unsigned, 1> lightingChanges;
  };
  // What a buffer holds of each vertex (floats, packed): which vertices
  // it has, and those changed since it was last given them.
  struct Mirror {
    GLuint buffer = 0;
    size_t size = 0;          // floats a vertex
    std::vector<char> known;  // one a vertex: 1 once it has been kept
    std::vector<GLfloat> values;
    size_t uploaded = 0;  // vertices the buffer has room for
    size_t from = 0, to = 0;
    // Room for vertices up to end, then vertex i's floats at value.
    void reach(size_t end);
    void keep(size_t i, const void *value);
  };

  enum class Link { pending, done, failed };

  GLuint compile(GLenum type, const char *source);
  bool linked();
  void setUniforms(const State &state);
  void upload(const State &state, GLint first, GLsizei count);
  void send(Mirror &mirror);

  const Es2 &es2_;
  GLuint vertexShader_ = 0, fragmentShader_ = 0, program_ = 0;
  Link link_ = Link::pending;
  Uniforms uniforms_{};
  Sent sent_;
  bool bound_ = false;
  GLuint boundBuffer_ = 0;
  // The vertex array's positions, and the normal each vertex was drawn
  // with: from a buffer, a frame that draws the same vertices with the
  // same normals again makes no call for them.
  const void *arrayPointer_ = nullptr;
  size_t arrayStride_ = 0;
  Mirror positions_, normals_;
};

}  // namespace gles1
