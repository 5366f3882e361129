// SPDX-License-Identifier: MIT
#include "pipeline.h"

#include <array>
#include <cstdio>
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
uniform vec4 colour;
uniform vec3 sceneColour;  // emission + scene ambient * material ambient
uniform vec4 materialAmbient, materialDiffuse, materialSpecular;
uniform float shininess;
uniform bool lightOn[8];
uniform vec4 lightAmbient[8], lightDiffuse[8], lightSpecular[8];
uniform vec4 lightPosition[8];
varying vec4 litColour;

vec3 towardsLight(vec4 light, vec4 eye) {
  if (light.w == 0.0) return normalize(light.xyz);
  return normalize(light.xyz / light.w - eye.xyz / eye.w);
}

void main() {
  vec4 eye = modelview * position;
  gl_Position = projection * eye;
  if (!lighting) {
    litColour = colour;
    return;
  }
  vec3 n = normalMatrix * normal;
  if (normalizeNormal) n = normalize(n);
  vec3 sum = sceneColour;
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
  litColour = clamp(vec4(sum, materialDiffuse.a), 0.0, 1.0);
}
)";

constexpr const char *kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
varying vec4 litColour;
void main() { gl_FragColor = litColour; }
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
  es2_.GenBuffers(1, &buffer_);
}

Pipeline::~Pipeline() {
  if (link_ == Link::pending) {
    es2_.DeleteShader(vertexShader_);
    es2_.DeleteShader(fragmentShader_);
  }
  es2_.DeleteProgram(program_);
  es2_.DeleteBuffers(1, &buffer_);
}

void Pipeline::forget() {
  vertexShader_ = fragmentShader_ = program_ = buffer_ = 0;
}

GLuint Pipeline::compile(GLenum type, const char *source) {
  const GLuint shader = es2_.CreateShader(type);
  es2_.ShaderSource(shader, 1, &source, nullptr);
  es2_.CompileShader(shader);
  return shader;
}

bool Pipeline::linked() {
  if (link_ != Link::pending) return link_ == Link::done;
  GLint status = GL_FALSE;
  es2_.GetProgramiv(program_, GL_LINK_STATUS, &status);
  if (!status) {
    // The driver's own words, once: a shader it cannot build is its fault
    // or this layer's, never the program's.
    std::array<char, 1024> log{};
    for (GLuint shader : {vertexShader_, fragmentShader_}) {
      es2_.GetShaderiv(shader, GL_COMPILE_STATUS, &status);
      if (!status)
        es2_.GetShaderInfoLog(shader, GLsizei(log.size()), nullptr, log.data());
    }
    if (!log[0])
      es2_.GetProgramInfoLog(program_, GLsizei(log.size()), nullptr,
                             log.data());
    std::fputs("fixed-function layer: the driver cannot build its shaders: ",
               stderr);
    std::fputs(log.data(), stderr);
    std::fputs("\n", stderr);
  }
  es2_.DeleteShader(vertexShader_);
  es2_.DeleteShader(fragmentShader_);
  link_ = status ? Link::done : Link::failed;
  if (!status) return false;

#define GLES1_LOCATE_UNIFORM(name) \
  uniforms_.name = es2_.GetUniformLocation(program_, #name);
  GLES1_UNIFORMS(GLES1_LOCATE_UNIFORM)
#undef GLES1_LOCATE_UNIFORM
  return true;
}

void Pipeline::setUniforms(const State &state) {
  const Uniforms &u = uniforms_;
  es2_.UniformMatrix4fv(u.modelview, 1, GL_FALSE, state.modelview.data());
  es2_.UniformMatrix4fv(u.projection, 1, GL_FALSE, state.projection.data());
  es2_.Uniform1i(u.lighting, state.lighting);
  es2_.Uniform4fv(u.colour, 1, state.colour.data());
  if (!state.lighting) return;

  es2_.UniformMatrix3fv(u.normalMatrix, 1, GL_FALSE,
                        math::normalMatrix(state.modelview).data());
  es2_.Uniform1i(u.normalizeNormal, state.normalize || state.rescaleNormal);
  const Material &m = state.front;
  std::array<GLfloat, 3> scene{};
  for (size_t i = 0; i < 3; ++i)
    scene[i] = m.emission[i] + state.sceneAmbient[i] * m.ambient[i];
  es2_.Uniform3fv(u.sceneColour, 1, scene.data());
  es2_.Uniform4fv(u.materialAmbient, 1, m.ambient.data());
  es2_.Uniform4fv(u.materialDiffuse, 1, m.diffuse.data());
  es2_.Uniform4fv(u.materialSpecular, 1, m.specular.data());
  es2_.Uniform1f(u.shininess, m.shininess);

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
  es2_.Uniform1iv(u.lightOn, kLights, on.data());
  es2_.Uniform4fv(u.lightAmbient, kLights, ambient[0].data());
  es2_.Uniform4fv(u.lightDiffuse, kLights, diffuse[0].data());
  es2_.Uniform4fv(u.lightSpecular, kLights, specular[0].data());
  es2_.Uniform4fv(u.lightPosition, kLights, position[0].data());
}

void Pipeline::draw(const State &state, GLenum mode, GLint first,
                    GLsizei count) {
  const VertexArray &array = state.vertices;
  if (!array.enabled || array.pointer == nullptr || !linked()) return;

  // WebGL draws from buffers only: the vertices drawn are copied into one.
  const size_t size = size_t(array.size);
  const size_t stride =
      array.stride ? size_t(array.stride) : size * sizeof(GLfloat);
  std::vector<GLfloat> &packed = packed_;  // kept: no allocation per frame
  packed.resize(size * size_t(count));
  const auto *bytes = static_cast<const unsigned char *>(array.pointer);
  for (size_t i = 0; i < size_t(count); ++i)
    std::memcpy(&packed[i * size], bytes + (size_t(first) + i) * stride,
                size * sizeof(GLfloat));

  es2_.UseProgram(program_);
  setUniforms(state);
  es2_.BindBuffer(GL_ARRAY_BUFFER, buffer_);
  es2_.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(packed.size() * sizeof(GLfloat)),
                  packed.data(), GL_STREAM_DRAW);
  es2_.EnableVertexAttribArray(kPositionAttribute);
  es2_.VertexAttribPointer(kPositionAttribute, array.size, GL_FLOAT, GL_FALSE,
                           0, nullptr);
  es2_.VertexAttrib3f(kNormalAttribute, state.normal[0], state.normal[1],
                      state.normal[2]);
  es2_.DrawArrays(mode, 0, count);
}

}  // namespace gles1
