// SPDX-License-Identifier: MIT
// Headless contexts share one EGL display: whichever of two ends first,
// the other still draws, and asking which kinds the machine makes or
// ending a context leaves the current one current and the bound API
// bound, so tests may make, ask and end in any order.
#include "egl_context.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

struct Ending {
  const char *name;
  int endsFirst;  // of the two contexts, in the order they were made
  friend void PrintTo(const Ending &e, std::ostream *out) { *out << e.name; }
};

class EglContextEndingTest : public ::testing::TestWithParam<Ending> {};

TEST_P(EglContextEndingTest, TheOtherContextStillDraws) {
  const ContextKind kind = preferredContextKind();
  std::unique_ptr<EglContext> contexts[2];
  for (auto &context : contexts) {
    context = std::make_unique<EglContext>(4, 4, kind);
    ASSERT_EQ(context->error(), "");
  }
  contexts[GetParam().endsFirst].reset();
  const EglContext &other = *contexts[1 - GetParam().endsFirst];

  ASSERT_TRUE(other.makeCurrent());
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  EXPECT_EQ(other.read().at(2, 2), (Rgb{255, 0, 0}));
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Endings, EglContextEndingTest,
                         ::testing::Values(Ending{"TheFirstMade", 0},
                                           Ending{"TheLastMade", 1}),
                         [](const auto &info) { return info.param.name; });

// isAvailable asks once in a process, which is this test's under CTest.
TEST(EglContextTest, AskingWhatTheMachineMakesKeepsTheCurrentContext) {
  const EglContext context(4, 4, ContextKind::desktopCompatibility);
  ASSERT_EQ(context.error(), "");
  for (ContextKind kind :
       {ContextKind::openGlEs11, ContextKind::desktopCompatibility})
    isAvailable(kind);

  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  EXPECT_EQ(context.read().at(2, 2), (Rgb{0, 255, 0}));
}

// What the harness does behind a test's back leaves the bound API bound:
// EGL answers eglGetCurrentContext for the bound API only, so a moved one
// would hide the current context from the GL layer.
struct BehindTheBack {
  const char *name;
  void (*act)(std::unique_ptr<EglContext> &earlier);
  friend void PrintTo(const BehindTheBack &b, std::ostream *out) {
    *out << b.name;
  }
};

class EglContextBoundApiTest : public ::testing::TestWithParam<BehindTheBack> {
};

TEST_P(EglContextBoundApiTest, StaysBound) {
  // Two desktop contexts, the later current for its API; OpenGL ES bound.
  auto earlier =
      std::make_unique<EglContext>(4, 4, ContextKind::desktopCompatibility);
  const EglContext context(4, 4, ContextKind::desktopCompatibility);
  ASSERT_EQ(earlier->error(), "");
  ASSERT_EQ(context.error(), "");
  const EGLContext current = eglGetCurrentContext();
  ASSERT_TRUE(eglBindAPI(EGL_OPENGL_ES_API));

  GetParam().act(earlier);

  EXPECT_EQ(eglQueryAPI(), EGLenum(EGL_OPENGL_ES_API));
  ASSERT_TRUE(eglBindAPI(EGL_OPENGL_API));
  EXPECT_EQ(eglGetCurrentContext(), current);
}

INSTANTIATE_TEST_SUITE_P(
    Acts, EglContextBoundApiTest,
    ::testing::Values(
        // The last kind it asks of is the desktop one. Once in a process,
        // which is this test's under CTest.
        BehindTheBack{"AskingWhatTheMachineMakes",
                      [](auto &) { isAvailable(ContextKind::openGlEs11); }},
        BehindTheBack{"EndingAnotherContext",
                      [](auto &earlier) { earlier.reset(); }}),
    [](const auto &info) { return info.param.name; });

}  // namespace
