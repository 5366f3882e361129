// SPDX-License-Identifier: MIT
// UTF-16 to the ANSI code page (UTF-8 here): sizes, contents, truncation;
// the cases Windows' own answers alike are code_page_cases.h's.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "code_page_cases.h"

namespace {

class CodePageTest : public ::testing::TestWithParam<Conversion> {};

// Size query, then conversion, as the entry does: both count the terminator.
TEST_P(CodePageTest, ConvertsThroughTheTerminator) {
  const Conversion &c = GetParam();
  const int size = WideCharToMultiByte(CP_ACP, 0, c.text.c_str(), -1, nullptr,
                                       0, nullptr, nullptr);
  ASSERT_EQ(size, int(c.utf8.size() + 1));
  std::string out(size_t(size), 'x');
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, c.text.c_str(), -1, out.data(), size,
                                nullptr, nullptr),
            size);
  EXPECT_EQ(out, c.utf8 + '\0');
}

TEST_P(CodePageTest, ExplicitLengthCountsNoTerminator) {
  const Conversion &c = GetParam();
  std::string out(c.utf8.size() + 4, 'x');
  // A length of 0 is refused, like any failure, with 0.
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, c.text.data(), int(c.text.size()),
                                out.data(), int(out.size()), nullptr, nullptr),
            int(c.utf8.size()));
  EXPECT_EQ(out.substr(0, c.utf8.size()), c.utf8);
}

// A buffer one byte short fails whole and writes nothing past its end.
TEST_P(CodePageTest, OneByteShortFailsWithinTheBuffer) {
  const Conversion &c = GetParam();
  const int fits = int(c.utf8.size() + 1);
  std::string out(size_t(fits), '#');
  // For the empty text that is a size of 0, which asks for the size.
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, c.text.c_str(), -1, out.data(),
                                fits - 1, nullptr, nullptr),
            fits == 1 ? 1 : 0);
  EXPECT_EQ(out.back(), '#');
}

INSTANTIATE_TEST_SUITE_P(Texts, CodePageTest,
                         ::testing::ValuesIn(conversions()),
                         [](const auto &info) { return info.param.name; });

class NegativeLengthTest : public ::testing::TestWithParam<int> {};

TEST_P(NegativeLengthTest, ConvertsThroughTheTerminator) {
  char out[8] = {};
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"ab", GetParam(), out, 8, nullptr,
                                nullptr),
            3);
  EXPECT_STREQ(out, "ab");
}

INSTANTIATE_TEST_SUITE_P(Lengths, NegativeLengthTest,
                         ::testing::ValuesIn(negativeLengths()));

TEST(CodePageErrorsTest, RefuseWhatCannotBeConverted) {
  char out[8] = {};
  EXPECT_EQ(WideCharToMultiByte(1252, 0, u"a", -1, out, 8, nullptr, nullptr), 0)
      << "unknown code page";
  EXPECT_EQ(
      WideCharToMultiByte(CP_ACP, 0, nullptr, -1, out, 8, nullptr, nullptr), 0);
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"a", 0, out, 8, nullptr, nullptr),
            0);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", -1, out, 8, nullptr, nullptr),
            2);
}

}  // namespace
