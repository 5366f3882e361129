// SPDX-License-Identifier: MIT
// UTF-16 to the ANSI code page (UTF-8 here): sizes, contents, truncation,
// in code_page_cases.h's tests, which Windows' own calls answer alike; and
// what only the layer refuses.
#include <gtest/gtest.h>
#include <windows.h>

#include "code_page_cases.h"

UINT codePageUnderTest() { return CP_ACP; }

namespace {

// Windows knows code page 1252; the layer knows only UTF-8, by both names.
TEST(CodePageErrorsTest, RefuseWhatCannotBeConverted) {
  char out[8] = {};
  EXPECT_EQ(WideCharToMultiByte(1252, 0, u"a", -1, out, 8, nullptr, nullptr), 0)
      << "unknown code page";
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", -1, out, 8, nullptr, nullptr),
            2);
}

}  // namespace
