// SPDX-License-Identifier: MIT
// What the layer takes in from Linux: bytes that may not be valid UTF-8.
#include "platform/linux/utf8.h"

#include <gtest/gtest.h>

namespace {

// The name also becomes the test's suffix, so it must be unique and made of letters and digits.
struct Decoding {
  const char *name;
  friend void PrintTo(const Decoding &c, std::ostream *out) { *out << c.name; }
  // Carries its own length, so a NUL can sit inside: EmbeddedNul passes 3, since the bare literal
  // would end after the a.
  std::string bytes;
  std::u16string text;
};

class Utf8Test : public ::testing::TestWithParam<Decoding> {};

TEST_P(Utf8Test, DecodesOrReplaces) {
  EXPECT_EQ(utf16FromUtf8(GetParam().bytes), GetParam().text);
}

// A sequence cut short while still valid gives one U+FFFD (E2 82 before z), but A0 cannot follow
// ED, so ED A0 80 gives three. The literal after "a\x80" is split off because \x would take the b
// as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Bytes, Utf8Test,
    ::testing::Values(
        Decoding{"Empty", "", u""},
        Decoding{"AllWidths", "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80",
                 u"a\u00e9\u20ac\U0001F600"},
        Decoding{"StrayContinuation",
                 "a\x80"
                 "b",
                 u"a\ufffdb"},
        Decoding{"InvalidLead", "\xff\xfe", u"\ufffd\ufffd"},
        Decoding{"Truncated", "a\xe2\x82", u"a\ufffd"},
        Decoding{"TruncatedThenAscii", "\xe2\x82z", u"\ufffdz"},
        Decoding{"Overlong", "\xc0\xaf", u"\ufffd\ufffd"},
        Decoding{"EncodedSurrogate", "\xed\xa0\x80", u"\ufffd\ufffd\ufffd"},
        Decoding{"BeyondUnicode", "\xf4\x90\x80\x80",
                 u"\ufffd\ufffd\ufffd\ufffd"},
        Decoding{"EmbeddedNul", std::string("a\0b", 3),
                 std::u16string(u"a\0b", 3)}),
    [](const auto &info) { return info.param.name; });

}  // namespace
