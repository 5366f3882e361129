// SPDX-License-Identifier: MIT
// WideCharToMultiByte's cases to UTF-8 and their tests, answered alike by
// the layer (whose ANSI code page is UTF-8) and by Windows (CP_UTF8): run by
// the platform tests and by tests/windows/ under Wine. Included by one file
// of each side, after its <windows.h>; that file defines codePageUnderTest.
#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

// The code page the tests convert to, UTF-8 on both sides: CP_ACP on the
// layer, as the entry asks for it; CP_UTF8 on Windows.
UINT codePageUnderTest();

struct Conversion {
  const char *name;
  friend void PrintTo(const Conversion &c, std::ostream *out) {
    *out << c.name;
  }
  std::u16string text;  // without its terminator
  std::string utf8;     // without its terminator
};

inline const std::vector<Conversion> &conversions() {
  static const std::vector<Conversion> cases = {
      {"Empty", u"", ""},
      {"Ascii", u"/usr/bin/lighting -x", "/usr/bin/lighting -x"},
      {"TwoByte", u"caf\u00e9 \u00fc", "caf\xc3\xa9 \xc3\xbc"},
      {"ThreeByte", u"\u20ac\u4e2d", "\xe2\x82\xac\xe4\xb8\xad"},
      {"Astral", u"a\U0001F600b",
       "a\xf0\x9f\x98\x80"
       "b"},
      {"LoneHighSurrogate", std::u16string{u'a', 0xD83D, u'b'},
       "a\xef\xbf\xbd"
       "b"},
      {"LoneLowSurrogate", std::u16string{0xDE00, u'b'},
       "\xef\xbf\xbd"
       "b"},
      {"HighSurrogateLast", std::u16string{u'a', 0xD83D}, "a\xef\xbf\xbd"},
      {"SwappedPair", std::u16string{0xDE00, 0xD83D},
       "\xef\xbf\xbd\xef\xbf\xbd"},
  };
  return cases;
}

// Source lengths below 0: each converts through the terminator, as -1.
inline const std::vector<int> &negativeLengths() {
  static const std::vector<int> lengths = {-1, -2, -260, INT_MIN};
  return lengths;
}

namespace code_page {

// UTF-16 units as the side's WCHAR: char16_t on the layer, wchar_t (also
// 16 bits) on Windows.
inline LPCWSTR units(const char16_t *text) {
  return reinterpret_cast<LPCWSTR>(text);
}

inline int convert(LPCWSTR text, int length, char *out, int size) {
  return WideCharToMultiByte(codePageUnderTest(), 0, text, length, out, size,
                             nullptr, nullptr);
}

class CodePageTest : public ::testing::TestWithParam<Conversion> {};

// Size query, then conversion, as the entry does: both count the terminator.
TEST_P(CodePageTest, ConvertsThroughTheTerminator) {
  const Conversion &c = GetParam();
  const int size = convert(units(c.text.c_str()), -1, nullptr, 0);
  ASSERT_EQ(size, int(c.utf8.size() + 1));
  std::string out(size_t(size), 'x');
  EXPECT_EQ(convert(units(c.text.c_str()), -1, out.data(), size), size);
  EXPECT_EQ(out, c.utf8 + '\0');
}

TEST_P(CodePageTest, ExplicitLengthCountsNoTerminator) {
  const Conversion &c = GetParam();
  std::string out(c.utf8.size() + 4, 'x');
  // A length of 0 is refused, like any failure, with 0.
  EXPECT_EQ(convert(units(c.text.data()), int(c.text.size()), out.data(),
                    int(out.size())),
            int(c.utf8.size()));
  EXPECT_EQ(out.substr(0, c.utf8.size()), c.utf8);
}

// A buffer one byte short fails whole and writes nothing past its end.
TEST_P(CodePageTest, OneByteShortFailsWithinTheBuffer) {
  const Conversion &c = GetParam();
  const int fits = int(c.utf8.size() + 1);
  std::string out(size_t(fits), '#');
  // For the empty text that is a size of 0, which asks for the size.
  EXPECT_EQ(convert(units(c.text.c_str()), -1, out.data(), fits - 1),
            fits == 1 ? 1 : 0);
  EXPECT_EQ(out.back(), '#');
}

INSTANTIATE_TEST_SUITE_P(Texts, CodePageTest,
                         ::testing::ValuesIn(conversions()),
                         [](const auto &info) { return info.param.name; });

class NegativeLengthTest : public ::testing::TestWithParam<int> {};

TEST_P(NegativeLengthTest, ConvertsThroughTheTerminator) {
  char out[8] = {};
  EXPECT_EQ(convert(units(u"ab"), GetParam(), out, 8), 3);
  EXPECT_STREQ(out, "ab");
}

INSTANTIATE_TEST_SUITE_P(Lengths, NegativeLengthTest,
                         ::testing::ValuesIn(negativeLengths()));

// No text, or none of it, is refused with 0.
TEST(CodePageRefusalTest, RefusesNoTextAndALengthOfZero) {
  char out[8] = {};
  EXPECT_EQ(convert(nullptr, -1, out, 8), 0) << "no text";
  EXPECT_EQ(convert(units(u"a"), 0, out, 8), 0) << "a length of 0";
}

}  // namespace code_page
