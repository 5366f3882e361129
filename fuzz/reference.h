// SPDX-License-Identifier: MIT
// What the conversions must give, said the plain way for the fuzzers.
#pragma once

#include <string>

// The text with every unpaired surrogate replaced by U+FFFD: what a UTF-16
// string is once it has been through UTF-8.
inline std::u16string withReplacement(const std::u16string &text) {
  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      out += unit;
      out += text[++i];
    } else {
      out += (high || low) ? char16_t{0xFFFD} : unit;
    }
  }
  return out;
}

// Up to the first NUL, as a conversion of a terminated string reads it.
inline std::u16string untilNul(const std::u16string &text) {
  return text.substr(0, text.find(u'\0'));
}

// Stops the fuzzer with the broken rule as its message.
#define FUZZ_CHECK(condition)                                     \
  do {                                                            \
    if (!(condition)) {                                           \
      std::fprintf(stderr, "invariant broken: %s\n", #condition); \
      std::abort();                                               \
    }                                                             \
  } while (0)
