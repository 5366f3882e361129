// SPDX-License-Identifier: MIT
#include "pipeline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "state.h"

namespace gles1 {

namespace {

constexpr GLuint kPositionAttribute = 0;
constexpr GLuint kNormalAttribute = 1;

// OpenGL ES 1.1's lighting equation (section 2.12.1) for a viewer at
// infinity, without attenuation or spot: per light, ambient, diffuse
// where the normal faces the light, specular about the half-way vector.
// The colour is clamped, and its alpha is the diffuse material's.
constexpr const char *kVertexShader = R"(
attribute vec4 position;
attribute vec3 normal;
uniform mat4 modelview, projection;
uniform mat3 normalMatrix;
uniform bool lighting, normalizeNormal;
uniform float normalScale;  // GL_RESCALE_NORMAL's factor, else 1
uniform vec4 color;
// The material, in one array that one call gives: the scene's colour
// (emission + scene ambient * material ambient) and the shininess, then
// the ambient, diffuse and specular materials.
uniform vec4 material[4];
#define sceneColor material[0].rgb
#define shininess material[0].a
#define materialAmbient material[1]
#define materialDiffuse material[2]
#define materialSpecular material[3]
uniform bool lightOn[8];
uniform vec4 lightAmbient[8], lightDiffuse[8], lightSpecular[8];
uniform vec4 lightPosition[8];
varying vec4 litColor;

vec3 towardsLight(vec4 light, vec4 eye) {
  if (light.w == 0.0) return normalize(light.xyz);
  return normalize(light.xyz / light.w - eye.xyz / eye.w);
}

void main() {
  vec4 eye = modelview * position;
  gl_Position = projection * eye;
  if (!lighting) {
    litColor = color;
    return;
  }
  vec3 n = normalMatrix * normal;
  n = normalizeNormal ? normalize(n) : normalScale * n;
  vec3 sum = sceneColor;
  for (int i = 0; i < 8; ++i) {
    if (!lightOn[i]) continue;
    vec3 l = towardsLight(lightPosition[i], eye);
    float diffuse = dot(n, l);
    sum += materialAmbient.rgb * lightAmbient[i].rgb;
    if (diffuse > 0.0) {
      sum += diffuse * materialDiffuse.rgb * lightDiffuse[i].rgb;
      float h = max(dot(n, normalize(l + vec3(0.0, 0.0, 1.0))), 0.0);
      float specular = shininess == 0.0 ? 1.0 : pow(h, shininess);
      sum += specular * materialSpecular.rgb * lightSpecular[i].rgb;
    }
  }
  litColor = clamp(vec4(sum, materialDiffuse.a), 0.0, 1.0);
}
)";

constexpr const char *kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
varying vec4 litColor;
void main() { gl_FragColor = litColor; }
)";

}  // namespace

// Compiling and linking go on while the program does other things: their
// results are first asked for at the first draw (each question waits).
Pipeline::Pipeline(const Es2 &es2) : es2_(es2) {
  vertexShader_ = compile(GL_VERTEX_SHADER, kVertexShader);
  fragmentShader_ = compile(GL_FRAGMENT_SHADER, kFragmentShader);
  program_ = es2_.CreateProgram();
  es2_.AttachShader(program_, vertexShader_);
  es2_.AttachShader(program_, fragmentShader_);
  es2_.BindAttribLocation(program_, kPositionAttribute, "position");
  es2_.BindAttribLocation(program_, kNormalAttribute, "normal");
  es2_.LinkProgram(program_);
  es2_.GenBuffers(1, &positions_.buffer);
  es2_.GenBuffers(1, &normals_.buffer);
  normals_.size = 3;
}

Pipeline::~Pipeline() {
  if (link_ == Link::pending) {
    es2_.DeleteShader(vertexShader_);
    es2_.DeleteShader(fragmentShader_);
  }
  es2_.DeleteProgram(program_);
  es2_.DeleteBuffers(1, &positions_.buffer);
  es2_.DeleteBuffers(1, &normals_.buffer);
}

void Pipeline::forget() {
  vertexShader_ = fragmentShader_ = program_ = 0;
  positions_.buffer = normals_.buffer = 0;
}

GLuint Pipeline::compile(GLenum type, const char *source) {
  const GLuint shader = es2_.CreateShader(type);
  es2_.ShaderSource(shader, 1, &source, nullptr);
  es2_.CompileShader(shader);
  return shader;
}

bool Pipeline::linked() {
  if (link_ != Link::pending) return link_ == Link::done;
  GLint linkStatus = GL_FALSE;
  es2_.GetProgramiv(program_, GL_LINK_STATUS, &linkStatus);
  if (!linkStatus) {
    // The driver's own words, once: a shader it cannot build is its fault
    // or this layer's, never the program's.
    std::array<char, 1024> log{};
    for (GLuint shader : {vertexShader_, fragmentShader_}) {
      GLint compileStatus = GL_FALSE;
      es2_.GetShaderiv(shader, GL_COMPILE_STATUS, &compileStatus);
      if (!compileStatus)
        es2_.GetShaderInfoLog(shader, GLsizei(log.size()), nullptr, log.data());
    }
    if (!log[0])
      es2_.GetProgramInfoLog(program_, GLsizei(log.size()), nullptr,
                             log.data());
    reportBuildFailure(log.data());
  }
  es2_.DeleteShader(vertexShader_);
  es2_.DeleteShader(fragmentShader_);
  link_ = linkStatus ? Link::done : Link::failed;
  if (!linkStatus) return false;

#define GLES1_LOCATE_UNIFORM(name) \
  uniforms_.name = es2_.GetUniformLocation(program_, #name);
  GLES1_UNIFORMS(GLES1_LOCATE_UNIFORM)
#undef GLES1_LOCATE_UNIFORM
  return true;
}

// Each uniform is given a value only when it differs from the one it
// holds: a frame's draws mostly change the modelview matrix alone, and
// each uniform set costs the browser time (docs/performance.md).
// The lights and materials are compared only after a call that may have
// changed them. The colour is read only unlit, the lighting only lit.
void Pipeline::setUniforms(const State &state) {
  const Uniforms &u = uniforms_;
  Sent &sent = sent_;
  if (sent.modelview.differs(state.modelview.data()))
    es2_.UniformMatrix4fv(u.modelview, 1, GL_FALSE, state.modelview.data());
  if (sent.projection.differs(state.projection.data()))
    es2_.UniformMatrix4fv(u.projection, 1, GL_FALSE, state.projection.data());
  const GLint lighting = state.lighting;
  if (sent.lighting.differs(&lighting)) es2_.Uniform1i(u.lighting, lighting);
  if (!state.lighting) {
    if (sent.color.differs(state.color.data()))
      es2_.Uniform4fv(u.color, 1, state.color.data());
    return;
  }

  const GLint normalize = state.normalize;
  if (sent.normalizeNormal.differs(&normalize))
    es2_.Uniform1i(u.normalizeNormal, normalize);
  const bool newModelview = sent.normalMatrixOf.differs(state.modelview.data());
  const bool rescale = state.rescaleNormal && !state.normalize;
  math::Matrix3 normalMatrix{};
  if (newModelview || rescale)
    normalMatrix = math::normalMatrix(state.modelview);
  if (newModelview)
    es2_.UniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, normalMatrix.data());
  // Rescaling divides by the length the modelview's inverse gives the z
  // axis, the third row of the inverse, which is the normal matrix's third
  // column: it undoes a uniform scale and keeps the normal's own length.
  // Normalising does more, and makes it needless.
  GLfloat scale = 1;
  if (rescale) {
    const float length = std::sqrt(normalMatrix[6] * normalMatrix[6] +
                                   normalMatrix[7] * normalMatrix[7] +
                                   normalMatrix[8] * normalMatrix[8]);
    if (length > 0) scale = 1 / length;
  }
  if (sent.normalScale.differs(&scale)) es2_.Uniform1f(u.normalScale, scale);
  if (!sent.lightingChanges.differs(&state.lightingChanges)) return;

  const Material &m = state.front;
  std::array<Rgba, 4> material{};
  for (size_t i = 0; i < 3; ++i)
    material[0][i] = m.emission[i] + state.sceneAmbient[i] * m.ambient[i];
  material[0][3] = m.shininess;
  material[1] = m.ambient;
  material[2] = m.diffuse;
  material[3] = m.specular;
  if (sent.material.differs(material[0].data()))
    es2_.Uniform4fv(u.material, 4, material[0].data());

  std::array<GLint, kLights> on{};
  std::array<Rgba, kLights> ambient{}, diffuse{}, specular{}, position{};
  for (size_t i = 0; i < kLights; ++i) {
    const Light &light = state.lights[i];
    on[i] = light.enabled;
    ambient[i] = light.ambient;
    diffuse[i] = light.diffuse;
    specular[i] = light.specular;
    position[i] = light.position;
  }
  if (sent.lightOn.differs(on.data()))
    es2_.Uniform1iv(u.lightOn, kLights, on.data());
  if (sent.lightAmbient.differs(ambient[0].data()))
    es2_.Uniform4fv(u.lightAmbient, kLights, ambient[0].data());
  if (sent.lightDiffuse.differs(diffuse[0].data()))
    es2_.Uniform4fv(u.lightDiffuse, kLights, diffuse[0].data());
  if (sent.lightSpecular.differs(specular[0].data()))
    es2_.Uniform4fv(u.lightSpecular, kLights, specular[0].data());
  if (sent.lightPosition.differs(position[0].data()))
    es2_.Uniform4fv(u.lightPosition, kLights, position[0].data());
}

void Pipeline::Mirror::reach(size_t end) {
  if (known.size() >= end) return;
  known.resize(end, 0);
  values.resize(end * size);
}

void Pipeline::Mirror::keep(size_t i, const void *value) {
  GLfloat *kept = &values[i * size];
  const size_t bytes = size * sizeof(GLfloat);
  if (known[i] && std::memcmp(kept, value, bytes) == 0) return;
  std::memcpy(kept, value, bytes);
  known[i] = 1;
  if (from >= to) from = to = i;
  from = std::min(from, i);
  to = std::max(to, i + 1);
}

// WebGL draws from buffers only: one mirrors the vertex array, packed,
// another the normal each vertex was drawn with, and a draw uploads only
// the vertices it finds new or changed since their last upload (a frame
// that draws the same array with the same normals again uploads nothing).
void Pipeline::upload(const State &state, GLint first, GLsizei count) {
  const VertexArray &array = state.vertices;
  const size_t size = size_t(array.size);
  const size_t stride =
      array.stride ? size_t(array.stride) : size * sizeof(GLfloat);
  if (array.pointer != arrayPointer_ || size != positions_.size ||
      stride != arrayStride_) {
    arrayPointer_ = array.pointer;
    arrayStride_ = stride;
    positions_.size = size;
    positions_.known.clear();
    positions_.uploaded = 0;
    positions_.from = positions_.to = 0;
    if (boundBuffer_ != positions_.buffer)
      es2_.BindBuffer(GL_ARRAY_BUFFER, boundBuffer_ = positions_.buffer);
    es2_.VertexAttribPointer(kPositionAttribute, array.size, GL_FLOAT, GL_FALSE,
                             0, nullptr);
  }
  const size_t end = size_t(first) + size_t(count);
  positions_.reach(end);
  normals_.reach(end);
  const auto *bytes = static_cast<const unsigned char *>(array.pointer);
  for (size_t i = size_t(first); i < end; ++i) {
    positions_.keep(i, bytes + i * stride);
    normals_.keep(i, state.normal.data());
  }
  send(positions_);
  send(normals_);
}

void Pipeline::send(Mirror &mirror) {
  if (mirror.from >= mirror.to) return;
  if (boundBuffer_ != mirror.buffer)
    es2_.BindBuffer(GL_ARRAY_BUFFER, boundBuffer_ = mirror.buffer);
  if (mirror.uploaded < mirror.known.size()) {
    es2_.BufferData(GL_ARRAY_BUFFER,
                    GLsizeiptr(mirror.values.size() * sizeof(GLfloat)),
                    mirror.values.data(), GL_DYNAMIC_DRAW);
    mirror.uploaded = mirror.known.size();
  } else {
    const size_t vertexBytes = mirror.size * sizeof(GLfloat);
    es2_.BufferSubData(GL_ARRAY_BUFFER, GLintptr(mirror.from * vertexBytes),
                       GLsizeiptr((mirror.to - mirror.from) * vertexBytes),
                       &mirror.values[mirror.from * mirror.size]);
  }
  mirror.from = mirror.to = 0;
}

void Pipeline::draw(const State &state, GLenum mode, GLint first,
                    GLsizei count) {
  const VertexArray &array = state.vertices;
  if (!array.enabled || array.pointer == nullptr || !linked()) return;

  // The layer's program and buffers are the only ones: bound once.
  if (!bound_) {
    es2_.UseProgram(program_);
    es2_.BindBuffer(GL_ARRAY_BUFFER, boundBuffer_ = normals_.buffer);
    es2_.VertexAttribPointer(kNormalAttribute, 3, GL_FLOAT, GL_FALSE, 0,
                             nullptr);
    es2_.EnableVertexAttribArray(kNormalAttribute);
    es2_.EnableVertexAttribArray(kPositionAttribute);
    bound_ = true;
  }
  upload(state, first, count);
  setUniforms(state);
  es2_.DrawArrays(mode, first, count);
}

}  // namespace gles1
