// SPDX-License-Identifier: MIT
// A test with a current headless context of the kind under test (see
// contextKindUnderTest), which it names in its output. A test ends with no
// GL error pending: OpenGL ES 1.1 refuses what it does not have, and this
// is where a call the program's desktop context would take is caught.
#pragma once

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <memory>

#include "egl_context.h"

class GlContextTest : public ::testing::Test {
 protected:
  GlContextTest(int width, int height) : width_(width), height_(height) {}

  // Subclasses call this first and return if it skipped or failed.
  void SetUp() override {
    const char *named = std::getenv("LIGHTING_GL_CONTEXT");
    ASSERT_TRUE(contextKindUnderTest(kind_))
        << "LIGHTING_GL_CONTEXT names no kind of context: " << named;
    RecordProperty("context", nameOf(kind_));
    std::cout << "context: " << nameOf(kind_) << "\n";
    if (kind_ == ContextKind::openGlEs11 && !isAvailable(kind_))
      GTEST_SKIP() << "this machine's EGL makes no OpenGL ES-CM 1.1 context "
                      "(Mesa 25 has none); the desktop context runs the test";
    startAgain();
  }

  void TearDown() override { expectNoErrorPending("the end of the test"); }

  // A new context of the same kind and size, in its initial state, in
  // place of the current one (each error pending there fails the test);
  // with freshLayerState false, the OpenGL ES 1.1 layer keeps its state.
  void startAgain(bool freshLayerState = true) {
    if (context_) expectNoErrorPending("the end of a context");
    context_.reset();
    context_ =
        std::make_unique<EglContext>(width_, height_, kind_, freshLayerState);
    ASSERT_EQ(context_->error(), "");
  }

  bool ready() const { return !IsSkipped() && !HasFatalFailure(); }

  Image read() const { return context_->read(); }

 private:
  void expectNoErrorPending(const char *when) {
    if (!context_ || !context_->error().empty()) return;
    for (GLenum error = glGetError(); error != GL_NO_ERROR;
         error = glGetError())
      ADD_FAILURE() << "GL error 0x" << std::hex << error << " pending at "
                    << when;
  }

  int width_, height_;
  ContextKind kind_{};
  std::unique_ptr<EglContext> context_;
};
