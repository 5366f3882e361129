// SPDX-License-Identifier: MIT
// The toolkit hooks' way to the library's own function: a name that no
// library defines ends the program with words that name it, never a call
// through null. (That the hooks find libX11's and libGLX's functions, the
// program's tests show on a real X server.)
#include "platform/x11/x11_calls.h"

#include <gtest/gtest.h>

namespace {

TEST(X11CallDeathTest, AFunctionNoLibraryDefinesEndsTheProgramNamingIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(x11Call<void (*)()>("XLightingNoSuchCall"),
               "no library function XLightingNoSuchCall");
}

}  // namespace
