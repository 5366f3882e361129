// SPDX-License-Identifier: MIT
// Which windows a lookup by class and title finds, as Windows finds them:
// the class whatever the case of its (ASCII) letters, the title to the
// letter, either one any when none is asked for. Each backend that finds
// the program's windows itself (x11/, wayland/) asks these.
#pragma once

#include <algorithm>
#include <optional>
#include <string>

inline bool classMatches(const std::optional<std::string> &wanted,
                         const std::string &windowClass) {
  if (!wanted) return true;
  const auto lower = [](unsigned char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c);
  };
  return wanted->size() == windowClass.size() &&
         std::equal(wanted->begin(), wanted->end(), windowClass.begin(),
                    [&](char x, char y) { return lower(x) == lower(y); });
}

inline bool titleMatches(const std::optional<std::string> &wanted,
                         const std::string &title) {
  return !wanted || *wanted == title;
}
