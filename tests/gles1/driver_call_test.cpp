// SPDX-License-Identifier: MIT
// The layer's way to the driver's OpenGL ES 2 calls: a name that EGL
// hands out no function for ends the program with words that name it,
// never a call through null. (That it finds the driver's calls, every
// other test of the layer shows.)
#include <gtest/gtest.h>

#include "es2.h"

namespace {

// GLVND's EGL hands out a stub for any name that starts with "gl", so
// that none of the layer's own names is ever refused there: the name the
// driver lacks is another.
TEST(DriverCallDeathTest, AFunctionEglLacksEndsTheProgramNamingIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(gles1::driverCall("lightingNoSuchCall"),
               "no OpenGL ES 2 function lightingNoSuchCall from EGL");
}

}  // namespace
