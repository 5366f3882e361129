// SPDX-License-Identifier: MIT
// Headless contexts share one EGL display: whichever of two ends first,
// the other still draws, and asking which kinds the machine makes leaves
// the current one current, so tests may make, ask and end in any order.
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

}  // namespace
