// SPDX-License-Identifier: MIT
// WideCharToMultiByte's cases to UTF-8, answered alike by the layer (whose
// ANSI code page is UTF-8) and by Windows' own (CP_UTF8): the platform
// tests run them on Linux, and tests/windows/ under Wine.
#pragma once

#include <climits>
#include <string>
#include <vector>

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
