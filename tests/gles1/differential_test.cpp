// SPDX-License-Identifier: MIT
// The OpenGL ES 1.1 layer against Mesa's fixed-function pipeline: random
// call sequences (call_sequence.h), drawn by the layer over OpenGL ES 2 and
// by Mesa's desktop context (and OpenGL ES-CM 1.1, where Mesa has it),
// must agree in pictures and in what queries answer.
//
// Sequence i of seed N has seed N + i, printed when it fails; with its
// pictures in build/tests/gles1, --seed that --sequences 1 replays it.
// A longer run: --seed $RANDOM --sequences 20000 (docs/testing.md).
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>

#include "call_sequence.h"
#include "egl_context.h"
#include "gl_calls.h"
#include "image.h"

namespace {

using call_sequences::kSize;

// The pictures agree at a pixel where either one's value is within kSteps
// in each channel (alpha too) of the other's there or at a neighbour.
//
// Steps: both light in single precision and llvmpipe rasterises both, so
// colours differ by rounding and llvmpipe's approximate pow(), which 8 bits
// round to a step at most; two leave a margin of one.
//
// Neighbours: the layer transforms by projection * (modelview * v), Mesa
// by the product, so an edge, line or point may move by a pixel, and what
// is drawn later may cover it in one picture only. A difference wider than
// a pixel is not forgiven.
constexpr int kSteps = 2;

bool near(const RgbaImage &a, int ax, int ay, const RgbaImage &b, int bx,
          int by) {
  const size_t i = (size_t(ay) * kSize + ax) * 4;
  const size_t j = (size_t(by) * kSize + bx) * 4;
  for (size_t c = 0; c < 4; ++c)
    if (std::abs(int(a.bytes[i + c]) - int(b.bytes[j + c])) > kSteps)
      return false;
  return true;
}

// Whether a's pixel at (x, y) is near b's there or next to it.
bool foundNear(const RgbaImage &a, int x, int y, const RgbaImage &b) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int nx = x + dx, ny = y + dy;
      if (nx >= 0 && ny >= 0 && nx < kSize && ny < kSize &&
          near(a, x, y, b, nx, ny))
        return true;
    }
  return false;
}

std::string rgba(const RgbaImage &image, int x, int y) {
  const size_t i = (size_t(y) * kSize + x) * 4;
  std::string text;
  for (size_t c = 0; c < 4; ++c)
    text += (c ? " " : "") + std::to_string(image.bytes[i + c]);
  return text;
}

// The pixels where the pictures disagree, as "(x, y): the layer's r g b a,
// Mesa's r g b a".
std::vector<std::string> disagreeing(const RgbaImage &ofLayer,
                                     const RgbaImage &ofMesa) {
  std::vector<std::string> where;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      if (!foundNear(ofLayer, x, y, ofMesa) &&
          !foundNear(ofMesa, x, y, ofLayer))
        where.push_back("(" + std::to_string(x) + ", " + std::to_string(y) +
                        "): the layer's " + rgba(ofLayer, x, y) + ", Mesa's " +
                        rgba(ofMesa, x, y));
  return where;
}

RgbaImage readPicture(const GlCalls &gl) {
  gl.Finish();
  RgbaImage image{kSize, kSize, std::vector<std::uint8_t>(kSize * kSize * 4)};
  gl.ReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE,
                image.bytes.data());
  // GL's rows go bottom to top, a picture's top to bottom.
  const size_t row = kSize * 4;
  for (int y = 0; y < kSize / 2; ++y)
    std::swap_ranges(image.bytes.begin() + y * row,
                     image.bytes.begin() + (y + 1) * row,
                     image.bytes.begin() + (kSize - 1 - y) * row);
  return image;
}

// The errors pending, by name ("" for none).
std::string pendingErrors(const GlCalls &gl) {
  std::string errors;
  for (GLenum error = gl.GetError(); error != GL_NO_ERROR;
       error = gl.GetError())
    errors += (errors.empty() ? "" : ", ") + call_sequences::enumName(error);
  return errors;
}

// Both contexts, each made current in turn: the layer over OpenGL ES 2,
// and Mesa's fixed-function kind of the parameter.
class AgainstMesa : public ::testing::TestWithParam<ContextKind> {
 protected:
  void SetUp() override {
    if (!isAvailable(GetParam()))
      GTEST_SKIP() << "this machine's EGL makes no " << nameOf(GetParam())
                   << " context (Mesa 25 has no OpenGL ES 1): the other "
                      "kind checks the layer";
    layerContext_ = std::make_unique<EglContext>(
        kSize, kSize, ContextKind::gles1LayerOnGlEs2);
    ASSERT_EQ(layerContext_->error(), "");
    layer_ = layerCalls();
    mesaContext_ = std::make_unique<EglContext>(kSize, kSize, GetParam());
    ASSERT_EQ(mesaContext_->error(), "");
    ASSERT_TRUE(driverCalls(mesa_)) << "EGL lacks an entry point";
    std::cout << "seed " << call_sequences::run().seed << ", "
              << call_sequences::run().sequences << " sequences\n";
  }

  // Plays the sequence on the layer's context, then on Mesa's; false (and a
  // failure) if either refused a call.
  bool playBoth(const call_sequences::CallSequence &sequence, bool draw) {
    for (const auto &[context, gl] : {std::pair{layerContext_.get(), &layer_},
                                      std::pair{mesaContext_.get(), &mesa_}}) {
      if (!context->makeCurrent()) {
        ADD_FAILURE() << "cannot make a context current again";
        return false;
      }
      call_sequences::play(sequence, call_sequences::initialState(), *gl);
      call_sequences::play(sequence, sequence.calls, *gl, draw);
      const std::string errors = pendingErrors(*gl);
      if (!errors.empty()) {
        ADD_FAILURE() << (gl == &layer_ ? "the layer" : "Mesa")
                      << " refused a call (" << errors << ") in\n"
                      << call_sequences::describe(sequence);
        return false;
      }
      pictures_[gl == &layer_ ? 0 : 1] = draw ? readPicture(*gl) : RgbaImage{};
    }
    return true;
  }

  const RgbaImage &picture(bool ofLayer) const {
    return pictures_[ofLayer ? 0 : 1];
  }

  std::unique_ptr<EglContext> layerContext_, mesaContext_;
  GlCalls layer_, mesa_;
  RgbaImage pictures_[2];
};

TEST_P(AgainstMesa, PicturesAgree) {
  const call_sequences::Run &run = call_sequences::run();
  for (int index = 0; index < run.sequences; ++index) {
    const call_sequences::CallSequence sequence = call_sequences::generate(
        run.seed + std::uint64_t(index),
        /*pointLights=*/GetParam() != ContextKind::openGlEs11);
    if (!playBoth(sequence, true)) return;
    const std::vector<std::string> where =
        disagreeing(picture(true), picture(false));
    if (where.empty()) continue;
    const std::string stem = std::string(LIGHTING_PICTURES) + "/gles1-" +
                             nameOf(GetParam()) + "-seed-" +
                             std::to_string(sequence.seed);
    writePng(picture(true), stem + "-layer.png");
    writePng(picture(false), stem + "-mesa.png");
    std::string first;
    for (size_t i = 0; i < std::min<size_t>(where.size(), 4); ++i)
      first += "\n  " + where[i];
    FAIL() << "sequence " << index << " of seed " << run.seed
           << " (alone: --seed " << sequence.seed
           << " --sequences 1): " << where.size()
           << " pixels differ, e.g.:" << first << "\npictures: " << stem
           << "-{layer,mesa}.png\n"
           << call_sequences::describe(sequence);
  }
}

// A query's answer, by what was asked.
struct Answer {
  std::string what;
  std::vector<GLfloat> values;
  float tolerance = 0;  // 0: exactly
};

// Matrices and eye-space light positions agree within kUlps units in the
// last place of their largest element (or 1): both compute in single
// precision, each its own way (Mesa's glRotatef special-cases the axes),
// and each product rounds by about a unit of its largest term. The largest
// difference seen: docs/performance.md.
constexpr float kUlps = 16;

float matrixTolerance(const std::vector<GLfloat> &values) {
  float largest = 1;
  for (float v : values) largest = std::max(largest, std::fabs(v));
  return kUlps * FLT_EPSILON * largest;
}

std::vector<Answer> ask(const GlCalls &gl) {
  std::vector<Answer> answers;
  auto floats = [&](std::string what, GLenum name, size_t count,
                    bool matrix = false) {
    std::vector<GLfloat> values(count, -7.0f);
    gl.GetFloatv(name, values.data());
    answers.push_back({std::move(what), values, 0});
    if (matrix) answers.back().tolerance = matrixTolerance(values);
  };
  floats("GL_MODELVIEW_MATRIX", GL_MODELVIEW_MATRIX, 16, true);
  floats("GL_PROJECTION_MATRIX", GL_PROJECTION_MATRIX, 16, true);
  floats("GL_LIGHT_MODEL_AMBIENT", GL_LIGHT_MODEL_AMBIENT, 4);
  floats("GL_CURRENT_COLOR", GL_CURRENT_COLOR, 4);
  floats("GL_CURRENT_NORMAL", GL_CURRENT_NORMAL, 3);
  for (GLenum light = GL_LIGHT0; light < GL_LIGHT0 + 8; ++light)
    for (GLenum parameter :
         {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_POSITION}) {
      std::vector<GLfloat> values(4, -7.0f);
      gl.GetLightfv(light, parameter, values.data());
      answers.push_back({"glGetLightfv(" + call_sequences::enumName(light) +
                             ", " + call_sequences::enumName(parameter) + ")",
                         values, 0});
      if (parameter == GL_POSITION)
        answers.back().tolerance = matrixTolerance(values);
    }
  for (GLenum face : {GL_FRONT, GL_BACK})
    for (GLenum parameter :
         {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION, GL_SHININESS}) {
      std::vector<GLfloat> values(parameter == GL_SHININESS ? 1 : 4, -7.0f);
      gl.GetMaterialfv(face, parameter, values.data());
      answers.push_back({"glGetMaterialfv(" + call_sequences::enumName(face) +
                             ", " + call_sequences::enumName(parameter) + ")",
                         values, 0});
    }
  for (GLenum capability :
       {GL_LIGHTING, GL_LIGHT0, GL_LIGHT1, GL_LIGHT2, GL_LIGHT3, GL_LIGHT4,
        GL_LIGHT5, GL_LIGHT6, GL_LIGHT7, GL_COLOR_MATERIAL, GL_NORMALIZE,
        GL_RESCALE_NORMAL, GL_DEPTH_TEST, GL_CULL_FACE, GL_VERTEX_ARRAY})
    answers.push_back(
        {"glIsEnabled(" + call_sequences::enumName(capability) + ")",
         {float(gl.IsEnabled(capability))},
         0});
  for (GLenum name :
       {GL_MATRIX_MODE, GL_DEPTH_FUNC, GL_CULL_FACE_MODE, GL_FRONT_FACE,
        GL_VERTEX_ARRAY_SIZE, GL_VERTEX_ARRAY_STRIDE}) {
    GLint value = -7;
    gl.GetIntegerv(name, &value);
    answers.push_back({"glGetIntegerv(" + call_sequences::enumName(name) + ")",
                       {float(value)},
                       0});
  }
  return answers;
}

std::string listed(const std::vector<GLfloat> &values) {
  std::ostringstream out;
  out.precision(9);
  for (size_t i = 0; i < values.size(); ++i)
    out << (i ? ", " : "") << values[i];
  return out.str();
}

TEST_P(AgainstMesa, QueriesAgree) {
  const call_sequences::Run &run = call_sequences::run();
  for (int index = 0; index < run.sequences; ++index) {
    const call_sequences::CallSequence sequence = call_sequences::generate(
        run.seed + std::uint64_t(index),
        /*pointLights=*/GetParam() != ContextKind::openGlEs11);
    if (!playBoth(sequence, false)) return;
    ASSERT_TRUE(layerContext_->makeCurrent());
    const std::vector<Answer> ofLayer = ask(layer_);
    const std::string layerErrors = pendingErrors(layer_);
    ASSERT_TRUE(mesaContext_->makeCurrent());
    const std::vector<Answer> ofMesa = ask(mesa_);
    ASSERT_EQ(pendingErrors(mesa_), "");
    std::string differences;
    for (size_t i = 0; i < ofLayer.size(); ++i) {
      const Answer &a = ofLayer[i], &b = ofMesa[i];
      const float tolerance = std::max(a.tolerance, b.tolerance);
      bool same = a.values.size() == b.values.size();
      for (size_t j = 0; same && j < a.values.size(); ++j)
        same = std::fabs(a.values[j] - b.values[j]) <= tolerance;
      if (!same)
        differences += "  " + a.what + ": the layer {" + listed(a.values) +
                       "}, Mesa {" + listed(b.values) + "}\n";
    }
    if (!layerErrors.empty())
      differences += "  the layer refused a query: " + layerErrors + "\n";
    if (differences.empty()) continue;
    FAIL() << "sequence " << index << " of seed " << run.seed
           << " (alone: --seed " << sequence.seed
           << " --sequences 1): the answers differ\n"
           << differences << call_sequences::describe(sequence);
  }
}

INSTANTIATE_TEST_SUITE_P(Gles1Layer, AgainstMesa,
                         ::testing::Values(ContextKind::desktopCompatibility,
                                           ContextKind::openGlEs11),
                         [](const auto &info) { return nameOf(info.param); });

}  // namespace

int main(int argc, char **argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!call_sequences::parseRun(argc, argv)) {
    std::cerr << "usage: " << argv[0]
              << " [gtest options] [--seed N] [--sequences N]\n";
    return 2;
  }
  return RUN_ALL_TESTS();
}
