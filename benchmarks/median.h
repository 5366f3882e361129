// SPDX-License-Identifier: MIT
// The median the benchmarks of the real program report, and the order of
// their runs.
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

// Runs the program and the minimal one `runs` times each, alternating
// which goes first, so that neither always follows the other: measure(own)
// for each run, own for the program's; false at the first that fails.
template <typename Measure>
bool alternate(int runs, Measure measure) {
  for (int run = 0; run < runs; ++run)
    for (int turn = 0; turn < 2; ++turn)
      if (!measure((run + turn) % 2 == 0)) return false;
  return true;
}
