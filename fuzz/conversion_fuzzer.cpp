// SPDX-License-Identifier: MIT
// The layer's conversions on arbitrary bytes: UTF-8 (maybe invalid) in as
// the process entry takes it, UTF-16 out, and back through
// WideCharToMultiByte with explicit lengths, size queries and short
// buffers.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/linux/utf8.h"
#include "reference.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data,
                                      std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char *>(data), size);
  const std::u16string text = utf16FromUtf8(bytes);
  FUZZ_CHECK(text == withReplacement(text));  // well-formed UTF-16
  if (text.empty()) return 0;

  const int length = static_cast<int>(text.size());
  const int needed = WideCharToMultiByte(CP_ACP, 0, text.data(), length,
                                         nullptr, 0, nullptr, nullptr);
  FUZZ_CHECK(needed >= length);
  std::string out(static_cast<size_t>(needed) + 1, '#');
  if (needed > 1)  // (a size of 0 would ask for the size)
    FUZZ_CHECK(WideCharToMultiByte(CP_ACP, 0, text.data(), length, out.data(),
                                   needed - 1, nullptr, nullptr) == 0);
  FUZZ_CHECK(WideCharToMultiByte(CP_ACP, 0, text.data(), length, out.data(),
                                 needed, nullptr, nullptr) == needed);
  FUZZ_CHECK(out.back() == '#');
  out.pop_back();

  // UTF-16 through UTF-8 and back is the identity; valid UTF-8 comes back
  // byte for byte, and the result is valid UTF-8 whatever came in.
  FUZZ_CHECK(utf16FromUtf8(out) == text);
  if (text.find(u'\uFFFD') == std::u16string::npos) FUZZ_CHECK(out == bytes);
  return 0;
}
