// SPDX-License-Identifier: MIT
// GetModuleFileNameW's buffer sizes about the path's length, answered as
// Windows' documentation says by the layer and by Windows' own: the
// platform tests run them on Linux, and tests/windows/ under Wine.
#pragma once

#include <vector>

struct Truncation {
  const char *name;
  friend void PrintTo(const Truncation &c, std::ostream *out) {
    *out << c.name;
  }
  int sizeAfterLength;  // the buffer size, relative to the path's length
};

inline const std::vector<Truncation> &truncations() {
  static const std::vector<Truncation> cases = {
      {"Roomy", 10}, {"ExactFit", 1}, {"OneShort", 0}, {"TwoShort", -1}};
  return cases;
}
