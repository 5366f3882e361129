// SPDX-License-Identifier: MIT
// UTF-16 to the ANSI code page (UTF-8 here): sizes, contents, truncation.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

struct Conversion {
  const char *name;
  friend void PrintTo(const Conversion &c, std::ostream *out) {
    *out << c.name;
  }
  std::u16string text;  // without its terminator
  std::string utf8;     // without its terminator
};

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

INSTANTIATE_TEST_SUITE_P(
    Texts, CodePageTest,
    ::testing::Values(
        Conversion{"Empty", u"", ""},
        Conversion{"Ascii", u"/usr/bin/lighting -x", "/usr/bin/lighting -x"},
        Conversion{"TwoByte", u"caf\u00e9 \u00fc", "caf\xc3\xa9 \xc3\xbc"},
        Conversion{"ThreeByte", u"\u20ac\u4e2d", "\xe2\x82\xac\xe4\xb8\xad"},
        Conversion{"Astral", u"a\U0001F600b",
                   "a\xf0\x9f\x98\x80"
                   "b"},
        Conversion{"LoneHighSurrogate", std::u16string{u'a', 0xD83D, u'b'},
                   "a\xef\xbf\xbd"
                   "b"},
        Conversion{"LoneLowSurrogate", std::u16string{0xDE00, u'b'},
                   "\xef\xbf\xbd"
                   "b"},
        Conversion{"HighSurrogateLast", std::u16string{u'a', 0xD83D},
                   "a\xef\xbf\xbd"},
        Conversion{"SwappedPair", std::u16string{0xDE00, 0xD83D},
                   "\xef\xbf\xbd\xef\xbf\xbd"}),
    [](const auto &info) { return info.param.name; });

TEST(CodePageErrorsTest, RefuseWhatCannotBeConverted) {
  char out[8] = {};
  EXPECT_EQ(WideCharToMultiByte(1252, 0, u"a", -1, out, 8, nullptr, nullptr), 0)
      << "unknown code page";
  EXPECT_EQ(
      WideCharToMultiByte(CP_ACP, 0, nullptr, -1, out, 8, nullptr, nullptr), 0);
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"a", 0, out, 8, nullptr, nullptr),
            0);
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"a", -2, out, 8, nullptr, nullptr),
            0);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", -1, out, 8, nullptr, nullptr),
            2);
}

}  // namespace
