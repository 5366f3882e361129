// SPDX-License-Identifier: MIT
// Drawing a sequence from its seed, and the calls of the initial state.
#include <algorithm>
#include <array>
#include <cmath>

#include "call_sequence.h"

namespace call_sequences {

namespace {

// splitmix64: the same numbers from a seed with any compiler and library
// (the standard distributions are not the same everywhere).
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}

  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15u);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
  }
  float uniform(float low, float high) {
    return low + float(double(next() >> 11) * 0x1p-53) * (high - low);
  }
  int below(int n) { return int(next() % std::uint64_t(n)); }
  int between(int low, int high) { return low + below(high - low + 1); }
  bool chance(double p) { return double(next() >> 11) * 0x1p-53 < p; }
  template <typename T, size_t n>
  T pick(const std::array<T, n> &from) {
    return from[size_t(below(int(n)))];
  }

 private:
  std::uint64_t state_;
};

Call enumCall(Op op, GLenum name = 0) { return {op, name, 0, {}, {}}; }

Call floatCall(Op op, std::vector<GLfloat> values) {
  return {op, 0, 0, std::move(values), {}};
}

std::vector<GLfloat> randomColor(Random &random, float low = 0,
                                 float high = 1) {
  return {random.uniform(low, high), random.uniform(low, high),
          random.uniform(low, high), random.uniform(0, 1)};
}

// An axis to rotate about or a normal: not too short. Mesa takes an axis
// shorter than 1e-4 for none, the layer any but zero; OpenGL leaves a zero
// axis undefined.
std::vector<GLfloat> direction(Random &random, float minLength) {
  for (;;) {
    std::vector<GLfloat> v{random.uniform(-1, 1), random.uniform(-1, 1),
                           random.uniform(-1, 1)};
    if (std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]) >= minLength)
      return v;
  }
}

// An affine matrix, column-major, far from singular: where the modelview
// cannot be inverted OpenGL leaves the normals undefined (Mesa takes the
// identity for its inverse, the layer the cofactors). The last row stays
// (0, 0, 0, 1): a projective modelview gives eye positions a w other than
// 1, which Mesa does not divide by (see the vertices, in addShape).
std::vector<GLfloat> affine(Random &random) {
  for (;;) {
    std::vector<GLfloat> m(16, 0.0f);
    for (int column = 0; column < 3; ++column)
      for (int row = 0; row < 3; ++row)
        m[size_t(4 * column + row)] = random.uniform(-1.2f, 1.2f);
    for (int row = 0; row < 3; ++row)
      m[size_t(12 + row)] = random.uniform(-0.5f, 0.5f);
    m[15] = 1;
    const float det = m[0] * (m[5] * m[10] - m[9] * m[6]) -
                      m[4] * (m[1] * m[10] - m[9] * m[2]) +
                      m[8] * (m[1] * m[6] - m[5] * m[2]);
    if (std::fabs(det) >= 0.2f) return m;
  }
}

void addTransform(Random &random, CallSequence &sequence) {
  switch (random.below(6)) {
    case 0:
      sequence.calls.push_back(enumCall(Op::loadIdentity));
      break;
    case 1:
      sequence.calls.push_back(floatCall(Op::loadMatrix, affine(random)));
      break;
    case 2:
      sequence.calls.push_back(floatCall(Op::multMatrix, affine(random)));
      break;
    case 3: {
      std::vector<GLfloat> values = direction(random, 0.1f);
      values.insert(values.begin(), random.uniform(-360, 360));
      sequence.calls.push_back(floatCall(Op::rotate, values));
      break;
    }
    case 4:
      sequence.calls.push_back(
          floatCall(Op::translate,
                    {random.uniform(-0.5f, 0.5f), random.uniform(-0.5f, 0.5f),
                     random.uniform(-0.5f, 0.5f)}));
      break;
    default: {
      // Non-uniform, and mirroring, as often as not; never near zero (a
      // singular modelview, above).
      auto factor = [&random] {
        const float size = random.uniform(0.3f, 1.6f);
        return random.chance(0.2) ? -size : size;
      };
      const float uniform = factor();
      sequence.calls.push_back(
          random.chance(0.3)
              ? floatCall(Op::scale, {uniform, uniform, uniform})
              : floatCall(Op::scale, {factor(), factor(), factor()}));
    }
  }
}

void addLight(Random &random, CallSequence &sequence, GLenum parameter = 0) {
  const GLenum light = GL_LIGHT0 + GLenum(random.below(8));
  static constexpr std::array<GLenum, 4> kParameters{GL_AMBIENT, GL_DIFFUSE,
                                                     GL_SPECULAR, GL_POSITION};
  if (!parameter) parameter = random.pick(kParameters);
  std::vector<GLfloat> values;
  if (parameter == GL_POSITION) {
    values = direction(random, 0.1f);
    if (!sequence.pointLights || random.chance(0.5)) {
      values.push_back(0);  // directional
    } else {
      for (float &v : values) v *= 3;
      values.push_back(1);  // at a point
    }
  } else {
    values = randomColor(random, 0, parameter == GL_AMBIENT ? 0.4f : 1);
  }
  sequence.calls.push_back({Op::light, light, parameter, values, {}});
}

void addMaterial(Random &random, CallSequence &sequence) {
  static constexpr std::array<GLenum, 6> kParameters{
      GL_AMBIENT,  GL_DIFFUSE,  GL_AMBIENT_AND_DIFFUSE,
      GL_SPECULAR, GL_EMISSION, GL_SHININESS};
  const GLenum parameter = random.pick(kParameters);
  std::vector<GLfloat> values =
      parameter == GL_SHININESS
          ? std::vector<GLfloat>{random.chance(0.1) ? 0.0f
                                                    : random.uniform(0, 128)}
          : randomColor(random, 0, parameter == GL_EMISSION ? 0.3f : 1);
  sequence.calls.push_back(
      {Op::material, GL_FRONT_AND_BACK, parameter, values, {}});
}

void addCapability(Random &random, CallSequence &sequence) {
  static constexpr std::array<GLenum, 7> kCapabilities{
      GL_LIGHTING,   GL_COLOR_MATERIAL, GL_NORMALIZE, GL_RESCALE_NORMAL,
      GL_DEPTH_TEST, GL_CULL_FACE,      GL_LIGHT0};
  GLenum capability = random.pick(kCapabilities);
  if (capability == GL_LIGHT0) capability += GLenum(random.below(8));
  const bool on = random.chance(0.6);
  sequence.calls.push_back(enumCall(on ? Op::enable : Op::disable, capability));
  // Colour material makes the material's ambient and diffuse the current
  // colour from its enabling on. Mesa 22 (Debian 12's) does so only if no
  // glMaterialfv came before, and after that only for a glColor4f of a
  // colour other than the last it took: a new colour right after the
  // enabling keeps it to OpenGL ES 1.1 (no colour drawn ever repeats).
  if (on && capability == GL_COLOR_MATERIAL)
    sequence.calls.push_back(floatCall(Op::color, randomColor(random)));
}

void addStateChange(Random &random, CallSequence &sequence) {
  static constexpr std::array<GLenum, 8> kDepthFunctions{
      GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
      GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
  static constexpr std::array<GLenum, 3> kFaces{GL_FRONT, GL_BACK,
                                                GL_FRONT_AND_BACK};
  static constexpr std::array<GLenum, 2> kWindings{GL_CW, GL_CCW};
  switch (random.below(10)) {
    case 0:
    case 1:
      return addTransform(random, sequence);
    case 2:
    case 3:
      return addLight(random, sequence);
    case 4:
    case 5:
      return addMaterial(random, sequence);
    case 6:
    case 7:
      return addCapability(random, sequence);
    case 8:
      return sequence.calls.push_back(
          floatCall(Op::color, randomColor(random)));
    default:
      switch (random.below(3)) {
        case 0:
          return sequence.calls.push_back(
              enumCall(Op::depthFunc, random.pick(kDepthFunctions)));
        case 1:
          return sequence.calls.push_back(
              enumCall(Op::cullFace, random.pick(kFaces)));
        default:
          return sequence.calls.push_back(
              enumCall(Op::frontFace, random.pick(kWindings)));
      }
  }
}

// The sequence's own reckoning of the modelview, in double precision.
using Matrix4 = std::array<double, 16>;  // column-major

Matrix4 multiplied(const Matrix4 &a, const Matrix4 &b) {
  Matrix4 product{};
  for (int column = 0; column < 4; ++column)
    for (int row = 0; row < 4; ++row)
      for (int k = 0; k < 4; ++k)
        product[size_t(4 * column + row)] +=
            a[size_t(4 * k + row)] * b[size_t(4 * column + k)];
  return product;
}

// The matrix a glMultMatrixf, glRotatef, glTranslatef or glScalef
// multiplies by.
Matrix4 factorOf(const Call &call) {
  Matrix4 m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  const std::vector<GLfloat> &v = call.values;
  switch (call.op) {
    case Op::multMatrix:
    case Op::loadMatrix:
      std::copy(v.begin(), v.end(), m.begin());
      break;
    case Op::translate:
      for (size_t i = 0; i < 3; ++i) m[12 + i] = v[i];
      break;
    case Op::scale:
      for (size_t i = 0; i < 3; ++i) m[5 * i] = v[i];
      break;
    case Op::rotate: {
      const double length = std::sqrt(
          double(v[1]) * v[1] + double(v[2]) * v[2] + double(v[3]) * v[3]);
      const double x = v[1] / length, y = v[2] / length, z = v[3] / length;
      const double angle = v[0] * 3.14159265358979323846 / 180;
      const double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
      // clang-format off
      m = {x * x * t + c,     y * x * t + z * s, x * z * t - y * s, 0,
           x * y * t - z * s, y * y * t + c,     y * z * t + x * s, 0,
           x * z * t + y * s, y * z * t - x * s, z * z * t + c,     0,
           0,                 0,                 0,                 1};
      // clang-format on
      break;
    }
    default:
      break;
  }
  return m;
}

Matrix4 modelviewAfter(const std::vector<Call> &calls) {
  const Matrix4 identity = factorOf(enumCall(Op::loadIdentity));
  Matrix4 modelview = identity;
  GLenum mode = GL_MODELVIEW;
  for (const Call &call : calls) {
    if (call.op == Op::matrixMode) mode = call.name;
    if (mode != GL_MODELVIEW) continue;
    if (call.op == Op::loadIdentity) modelview = identity;
    if (call.op == Op::loadMatrix) modelview = factorOf(call);
    if (call.op == Op::multMatrix || call.op == Op::rotate ||
        call.op == Op::translate || call.op == Op::scale)
      modelview = multiplied(modelview, factorOf(call));
  }
  return modelview;
}

// Where GL_NORMALIZE is off, a normal that is long in eye space lights
// with n.h > 1, and its power (the shininess, up to 128) overflows: infinity
// times a specular colour of zero is NaN, where OpenGL has 0 * x = 0 only
// for a finite x, and the layer's shader and Mesa clamp a NaN each its own
// way. So the normal is shortened to at most 1.5 in eye space, rescaled or
// not (1.5 to the 128th is 3e22).
void shortenForModelview(const CallSequence &sequence,
                         std::vector<GLfloat> &normal) {
  const Matrix4 m = modelviewAfter(sequence.calls);
  auto at = [&m](int row, int column) { return m[size_t(4 * column + row)]; };
  double cofactor[3][3], det = 0;
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) {
      const int r0 = (row + 1) % 3, r1 = (row + 2) % 3;
      const int c0 = (column + 1) % 3, c1 = (column + 2) % 3;
      cofactor[row][column] = at(r0, c0) * at(r1, c1) - at(r0, c1) * at(r1, c0);
    }
  for (int column = 0; column < 3; ++column)
    det += at(0, column) * cofactor[0][column];
  // The eye-space normal is the inverse transpose, cofactor / det, times
  // the normal; rescaling divides it by the length of the inverse's third
  // row, whose entries are cofactor[j][2] / det.
  double eye = 0, row3 = 0;
  for (int row = 0; row < 3; ++row) {
    double sum = 0;
    for (int column = 0; column < 3; ++column)
      sum += cofactor[row][column] * normal[size_t(column)];
    eye += sum * sum;
    row3 += cofactor[row][2] * cofactor[row][2];
  }
  eye = std::sqrt(eye) / std::fabs(det);
  const double longest =
      std::max(eye, eye / (std::sqrt(row3) / std::fabs(det)));
  if (longest > 1.5)
    for (float &v : normal) v = float(v * 1.5 / longest);
}

// One glDrawArrays of a few primitives of a random kind, from an array of
// 2, 3 or 4 floats a vertex, packed or strided, that starts with vertices
// not drawn (first > 0), with its own normal and, often, colour.
void addShape(Random &random, CallSequence &sequence) {
  static constexpr std::array<GLenum, 7> kModes{
      GL_POINTS,    GL_LINES,          GL_LINE_STRIP,  GL_LINE_LOOP,
      GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN};
  const GLenum mode = random.pick(kModes);
  int count = 0;
  switch (mode) {
    case GL_POINTS:
      count = random.between(1, 8);
      break;
    case GL_LINES:
      count = 2 * random.between(1, 3);
      break;
    case GL_TRIANGLES:
      count = 3 * random.between(1, 3);
      break;
    default:
      count = random.between(3, 6);
  }
  const int first = random.chance(0.7) ? random.between(1, 3) : 0;
  const int size = random.between(2, 4);
  const int padding = random.chance(0.5) ? random.between(1, 2) : 0;
  const int stride = padding ? int(sizeof(GLfloat)) * (size + padding) : 0;

  std::vector<GLfloat> normal = direction(random, 0.3f);
  if (random.chance(0.5)) {  // of unit length, as models mostly give
    const float length = std::sqrt(
        normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
    for (float &v : normal) v /= length;
  }
  shortenForModelview(sequence, normal);
  sequence.calls.push_back(floatCall(Op::normal, normal));
  if (random.chance(0.6))
    sequence.calls.push_back(floatCall(Op::color, randomColor(random)));

  const int offset = int(sequence.vertices.size());
  const float centre[3] = {random.uniform(-0.6f, 0.6f),
                           random.uniform(-0.6f, 0.6f),
                           random.uniform(-0.6f, 0.6f)};
  const float spread = random.uniform(0.4f, 1.2f);
  // A fourth coordinate is 1: Mesa lights a vertex from its eye position
  // as it is, not divided by its w, where OpenGL ES 1.1 (and the layer)
  // takes the direction from the vertex to a point light between the two
  // points, each divided by its own w.
  for (int vertex = 0; vertex < first + count; ++vertex) {
    for (int i = 0; i < size; ++i)
      sequence.vertices.push_back(
          i < 3 ? centre[i] + random.uniform(-spread, spread) : 1.0f);
    for (int i = 0; i < padding; ++i) sequence.vertices.push_back(-99.0f);
  }
  sequence.calls.push_back(
      {Op::vertexPointer, 0, 0, {}, {size, stride, offset}});
  sequence.calls.push_back({Op::drawArrays, mode, 0, {}, {first, count}});
}

// Column-major projections of random extents, as glOrthof (depth from -4
// to 4) and glFrustumf (near 1, far 8) would make them: the layer has
// neither. (Each random number in a statement of its own: the order in
// which a call's arguments are evaluated differs between compilers.)
std::vector<GLfloat> ortho(Random &random) {
  const float x = random.uniform(1.2f, 2.5f);
  const float y = random.uniform(1.2f, 2.5f);
  std::vector<GLfloat> m(16, 0.0f);
  m[0] = 1 / x;
  m[5] = 1 / y;
  m[10] = -1.0f / 4;
  m[15] = 1;
  return m;
}

std::vector<GLfloat> frustum(Random &random) {
  const float x = random.uniform(0.3f, 0.6f);
  const float y = random.uniform(0.3f, 0.6f);
  const float near = 1, far = 8;
  std::vector<GLfloat> m(16, 0.0f);
  m[0] = near / x;
  m[5] = near / y;
  m[10] = -(far + near) / (far - near);
  m[11] = -1;
  m[14] = -2 * far * near / (far - near);
  return m;
}

void addProjection(Random &random, CallSequence &sequence) {
  sequence.calls.push_back(enumCall(Op::matrixMode, GL_PROJECTION));
  switch (random.below(3)) {
    case 0:  // clip space is eye space
      break;
    case 1:
      sequence.calls.push_back(floatCall(Op::loadMatrix, ortho(random)));
      break;
    default:
      sequence.calls.push_back(floatCall(Op::loadMatrix, frustum(random)));
      sequence.calls.push_back(floatCall(Op::translate, {0, 0, -3}));
  }
  if (random.chance(0.3))
    sequence.calls.push_back(
        floatCall(Op::rotate, {random.uniform(-30, 30), random.uniform(-1, 1),
                               random.uniform(-1, 1), 1}));
  // A light's position goes to eye space by the modelview, whatever the
  // matrix mode.
  if (random.chance(0.3)) addLight(random, sequence, GL_POSITION);
  sequence.calls.push_back(enumCall(Op::matrixMode, GL_MODELVIEW));
}

}  // namespace

CallSequence generate(std::uint64_t seed, bool pointLights) {
  Random random(seed);
  CallSequence sequence;
  sequence.seed = seed;
  sequence.pointLights = pointLights;
  sequence.calls.push_back(
      floatCall(Op::clearColor, randomColor(random, 0, 0.5f)));
  sequence.calls.push_back(
      floatCall(Op::clearDepth, {random.uniform(0.5f, 1)}));
  sequence.calls.push_back(
      enumCall(Op::clear, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
  addProjection(random, sequence);
  // Mostly lit, by a light or two of their own colours at first (all but
  // light 0 start black), more as the sequence goes on; and often shiny.
  if (random.chance(0.8)) {
    sequence.calls.push_back(enumCall(Op::enable, GL_LIGHTING));
    for (int i = random.between(1, 2); i > 0; --i) {
      const GLenum light = GL_LIGHT0 + GLenum(random.below(8));
      sequence.calls.push_back(enumCall(Op::enable, light));
      for (GLenum parameter : {GL_DIFFUSE, GL_SPECULAR})
        if (random.chance(0.7))
          sequence.calls.push_back(
              {Op::light, light, parameter, randomColor(random), {}});
    }
    if (random.chance(0.6))
      sequence.calls.push_back({Op::material,
                                GL_FRONT_AND_BACK,
                                GL_SPECULAR,
                                randomColor(random),
                                {}});
  }
  for (int shapes = random.between(1, 4); shapes > 0; --shapes) {
    for (int changes = random.between(1, 7); changes > 0; --changes)
      addStateChange(random, sequence);
    addShape(random, sequence);
  }
  return sequence;
}

const std::vector<Call> &initialState() {
  static const std::vector<Call> calls = [] {
    std::vector<Call> c;
    c.push_back({Op::viewport, 0, 0, {}, {0, 0, kSize, kSize}});
    c.push_back(enumCall(Op::matrixMode, GL_PROJECTION));
    c.push_back(enumCall(Op::loadIdentity));
    c.push_back(enumCall(Op::matrixMode, GL_MODELVIEW));
    c.push_back(enumCall(Op::loadIdentity));
    for (GLenum off : {GL_LIGHTING, GL_COLOR_MATERIAL, GL_NORMALIZE,
                       GL_RESCALE_NORMAL, GL_DEPTH_TEST, GL_CULL_FACE})
      c.push_back(enumCall(Op::disable, off));
    for (GLenum light = GL_LIGHT0; light < GL_LIGHT0 + 8; ++light) {
      const float on = light == GL_LIGHT0 ? 1 : 0;
      c.push_back(enumCall(Op::disable, light));
      c.push_back({Op::light, light, GL_AMBIENT, {0, 0, 0, 1}, {}});
      c.push_back({Op::light, light, GL_DIFFUSE, {on, on, on, 1}, {}});
      c.push_back({Op::light, light, GL_SPECULAR, {on, on, on, 1}, {}});
      c.push_back({Op::light, light, GL_POSITION, {0, 0, 1, 0}, {}});
    }
    auto material = [&c](GLenum parameter, std::vector<GLfloat> values) {
      c.push_back({Op::material, GL_FRONT_AND_BACK, parameter, values, {}});
    };
    material(GL_AMBIENT, {0.2f, 0.2f, 0.2f, 1});
    material(GL_DIFFUSE, {0.8f, 0.8f, 0.8f, 1});
    material(GL_SPECULAR, {0, 0, 0, 1});
    material(GL_EMISSION, {0, 0, 0, 1});
    material(GL_SHININESS, {0});
    c.push_back(floatCall(Op::color, {1, 1, 1, 1}));
    c.push_back(floatCall(Op::normal, {0, 0, 1}));
    c.push_back(enumCall(Op::depthFunc, GL_LESS));
    c.push_back(enumCall(Op::cullFace, GL_BACK));
    c.push_back(enumCall(Op::frontFace, GL_CCW));
    c.push_back(enumCall(Op::enableClientState, GL_VERTEX_ARRAY));
    return c;
  }();
  return calls;
}

}  // namespace call_sequences
