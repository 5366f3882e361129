// SPDX-License-Identifier: MIT
#include "web_page.h"

std::u16string readPageText(int (*read)(char16_t *, int)) {
  // A first call with no capacity only measures; the second fills.
  std::u16string text(size_t(read(nullptr, 0)), u'\0');
  read(text.data(), int(text.size()));
  return text;
}
