// SPDX-License-Identifier: MIT
// The median the start-up benchmarks report.
#pragma once

#include <algorithm>
#include <vector>

// The median of the values (sorted in place); 0 of none.
inline double median(std::vector<double> &values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle]
                           : (values[middle - 1] + values[middle]) / 2;
}
