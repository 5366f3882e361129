// SPDX-License-Identifier: MIT
// The animation step and the ways out, without any rendering context: the
// toolkit's redisplay request is a counting stand-in, and the endings run
// in child processes.
#include <GLES/gl.h>
// GLES before GLUT: the toolkit header must not pull in desktop GL first.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "application.h"
#include "toolkit_double.h"

namespace {

class IdleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app::rotX = 0.0f;
    app::rotY = 0.0f;
  }

  static void idleTimes(long n) {
    for (long i = 0; i < n; ++i) app::idle();
  }
};

TEST_F(IdleTest, EachCallTurnsTheCubeAStepAndAsksForARedisplay) {
  const int requests = toolkitCalls.postRedisplay;
  idleTimes(1);
  EXPECT_EQ(app::rotX, 2.0f);
  EXPECT_EQ(app::rotY, 3.0f);
  idleTimes(999);
  EXPECT_EQ(app::rotX, 2000.0f) << "never wrapped into 0 to 360";
  EXPECT_EQ(app::rotY, 3000.0f);
  EXPECT_EQ(toolkitCalls.postRedisplay, requests + 1000);
}

// Single-precision sums: from 2^25 on, x + 2 rounds back to x, and from
// 2^26 on, y + 3 does; 20 million steps end there, not at 40 and 60
// million as exact or double-precision sums would.
TEST_F(IdleTest, AnglesAreSummedInSinglePrecision) {
  idleTimes(20'000'000);
  EXPECT_EQ(app::rotX, 33554432.0f);
  EXPECT_EQ(app::rotY, 67108864.0f);
}

// exit(0), not a bare _exit: the handlers registered at exit run.
void announceExitHandlers() { std::fputs("exit handlers ran", stderr); }

void expectCleanExit(void (*ending)()) {
  EXPECT_EXIT(
      {
        std::atexit(announceExitHandlers);
        ending();
        std::fputs("did not end", stderr);
        std::_Exit(3);
      },
      ::testing::ExitedWithCode(0), "exit handlers ran");
}

TEST(EndingTest, UpKeyEndsTheProcessWithStatusZero) {
  expectCleanExit([] { app::special(GLUT_KEY_UP, 10, 20); });
}

TEST(EndingTest, QuitEntryEndsTheProcessWithStatusZero) {
  expectCleanExit([] { app::menu(app::MENU_QUIT); });
}

class OtherKeyTest : public ::testing::TestWithParam<int> {};

TEST_P(OtherKeyTest, ChangesNothing) {
  app::rotX = 10.0f;
  app::rotY = 20.0f;
  const ToolkitCalls before = toolkitCalls;
  app::special(GetParam(), 0, 0);
  EXPECT_EQ(app::rotX, 10.0f);
  EXPECT_EQ(app::rotY, 20.0f);
  EXPECT_EQ(toolkitCalls.postRedisplay, before.postRedisplay);
  EXPECT_EQ(toolkitCalls.swapBuffers, before.swapBuffers);
}

INSTANTIATE_TEST_SUITE_P(Keys, OtherKeyTest,
                         ::testing::Values(GLUT_KEY_DOWN, GLUT_KEY_LEFT,
                                           GLUT_KEY_RIGHT, GLUT_KEY_F1,
                                           GLUT_KEY_F5, GLUT_KEY_F12,
                                           GLUT_KEY_PAGE_UP, GLUT_KEY_HOME,
                                           GLUT_KEY_INSERT, 0, -1));

}  // namespace
