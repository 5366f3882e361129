// SPDX-License-Identifier: MIT
// UTF-16 to UTF-8 for the Windows side of the tests: what they compare
// and print, whatever the process's code page.
#pragma once

#include <windows.h>

#include <string>

inline std::string utf8(const std::wstring &text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0,
                                       nullptr, nullptr);
  std::string out(size_t(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), size, nullptr,
                      nullptr);
  out.resize(size_t(size) - 1);
  return out;
}
