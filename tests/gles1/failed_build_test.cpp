// SPDX-License-Identifier: MIT
// What the layer draws when the driver cannot build its shaders: nothing,
// and the program never made current. No real driver fails a link on
// request, so the OpenGL ES 2 table here is a stand-in that answers the
// build's queries as each case says and counts the calls that would draw.
#include <gtest/gtest.h>

#include "pipeline.h"
#include "state.h"

namespace {

struct Build {
  const char *name;
  GLint linkStatus;
  GLint vertexCompiled, fragmentCompiled;
  int useProgram, drawArrays;  // after two draws
};

void PrintTo(const Build &build, std::ostream *out) { *out << build.name; }

constexpr GLuint kVertexShader = 1, kFragmentShader = 2;

// The stand-in's answers and counts, for its plain functions.
Build answers;
int useProgramCalls, drawArraysCalls;

template <typename Call>
struct Nothing;
template <typename Result, typename... Arguments>
struct Nothing<Result (*)(Arguments...)> {
  static Result call(Arguments...) { return Result(); }
};

gles1::Es2 driverThatBuilds() {
  gles1::Es2 es2;
#define NOTHING(name) es2.name = &Nothing<decltype(es2.name)>::call;
  GLES1_ES2_CALLS(NOTHING)
#undef NOTHING
  es2.CreateShader = [](GLenum type) {
    return type == GL_VERTEX_SHADER ? kVertexShader : kFragmentShader;
  };
  es2.GetProgramiv = [](GLuint, GLenum, GLint *status) {
    *status = answers.linkStatus;
  };
  es2.GetShaderiv = [](GLuint shader, GLenum, GLint *status) {
    *status = shader == kVertexShader ? answers.vertexCompiled
                                      : answers.fragmentCompiled;
  };
  es2.UseProgram = [](GLuint) { ++useProgramCalls; };
  es2.DrawArrays = [](GLenum, GLint, GLsizei) { ++drawArraysCalls; };
  return es2;
}

class FailedBuild : public testing::TestWithParam<Build> {};

TEST_P(FailedBuild, DrawsOnlyWithAProgramThatLinked) {
  answers = GetParam();
  useProgramCalls = drawArraysCalls = 0;
  gles1::State state(driverThatBuilds());
  static const GLfloat square[] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
  state.vertices = {true, 3, GL_FLOAT, 0, square};

  state.pipeline->draw(state, GL_TRIANGLE_STRIP, 0, 4);
  state.pipeline->draw(state, GL_TRIANGLE_STRIP, 0, 4);

  EXPECT_EQ(useProgramCalls, GetParam().useProgram);
  EXPECT_EQ(drawArraysCalls, GetParam().drawArrays);
}

INSTANTIATE_TEST_SUITE_P(
    Builds, FailedBuild,
    testing::Values(
        Build{"Linked", GL_TRUE, GL_TRUE, GL_TRUE, 1, 2},
        // The usual failure: the fragment shader compiled.
        Build{"VertexShaderFailed", GL_FALSE, GL_FALSE, GL_TRUE, 0, 0},
        Build{"FragmentShaderFailed", GL_FALSE, GL_TRUE, GL_FALSE, 0, 0},
        Build{"LinkAloneFailed", GL_FALSE, GL_TRUE, GL_TRUE, 0, 0}),
    [](const testing::TestParamInfo<Build> &info) { return info.param.name; });

}  // namespace
