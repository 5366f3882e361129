// SPDX-License-Identifier: MIT
// WideCharToMultiByte: UTF-16 to the ANSI code page, which is UTF-8 here.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Picks the shortest form for c, without checking it: the caller must pass no surrogate and
// nothing above 0x10FFFF. For example 0x20AC takes the three-byte branch and gives E2 82 AC.
void appendUtf8(std::string &out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string utf8FromUtf16(const char16_t *source, size_t length) {
  std::string out;
  // One unit gives at most 3 bytes and a surrogate pair 4 for its two, so the string never has to
  // grow in the loop.
  out.reserve(length * 3);
  for (size_t i = 0; i < length; ++i) {
    const char16_t unit = source[i];
    if (isHighSurrogate(unit) && i + 1 < length &&
        isLowSurrogate(source[i + 1])) {
      // Each half carries 10 bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      appendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) +
                          (source[i + 1] - 0xDC00));
      // Steps over the low half, which would otherwise come out again as a lone surrogate.
      ++i;
    } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
      // An unpaired half, also a high one at the very end, becomes U+FFFD; the conversion goes on.
      appendUtf8(out, 0xFFFD);
    } else {
      appendUtf8(out, unit);
    }
  }
  return out;
}

}  // namespace

int WINAPI WideCharToMultiByte(UINT codePage, DWORD /*flags*/, LPCWSTR source,
                               int sourceLength, LPSTR target, int targetSize,
                               LPCSTR /*defaultChar*/, LPBOOL usedDefaultChar) {
  if ((codePage != CP_ACP && codePage != CP_UTF8) || source == nullptr ||
      sourceLength == 0 || targetSize < 0)
    return 0;
  // Any negative length is -1, as in Windows' own: through the terminator.
  size_t length = static_cast<size_t>(sourceLength);
  // The terminator is converted and counted too: "ab" gives 3 with -1, but 2 and no terminator
  // with a length of 2.
  if (sourceLength < 0) length = std::char_traits<char16_t>::length(source) + 1;

  const std::string converted = utf8FromUtf16(source, length);
  // Written before the size checks, so it is set even when the call then returns 0 for a short
  // buffer.
  if (usedDefaultChar != nullptr) *usedDefaultChar = FALSE;
  if (converted.size() > static_cast<size_t>(INT32_MAX)) return 0;
  const int size = static_cast<int>(converted.size());
  // A size query: target is not looked at and may be null.
  if (targetSize == 0) return size;
  // All or nothing: a target too small is left untouched.
  if (target == nullptr || targetSize < size) return 0;
  std::memcpy(target, converted.data(), converted.size());
  return size;
}
