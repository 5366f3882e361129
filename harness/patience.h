// SPDX-License-Identifier: MIT
// How much longer than on an idle machine the tests, benchmarks and tools
// wait for what they await: LIGHTING_TEST_PATIENCE, a positive number
// (3 when unset, which holds with every core busy). Every deadline of the
// harness is its idle machine's figure times this; CTest's timeouts are
// scaled by the same setting when the build is configured
// (cmake/patience.cmake), and the web harness's by harness/web/headless.py.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

inline double testPatience() {
  static const double patience = [] {
    const char *setting = std::getenv("LIGHTING_TEST_PATIENCE");
    if (setting == nullptr || *setting == '\0') return 3.0;
    char *end = nullptr;
    const double value = std::strtod(setting, &end);
    if (*end != '\0' || !(value > 0 && value < 1000)) {
      std::fprintf(stderr,
                   "LIGHTING_TEST_PATIENCE=%s: not a number above 0 and "
                   "below 1000\n",
                   setting);
      std::exit(2);
    }
    return value;
  }();
  return patience;
}

// timeout, as long as this machine needs.
inline std::chrono::milliseconds patient(std::chrono::milliseconds timeout) {
  return std::chrono::milliseconds(
      static_cast<long long>(double(timeout.count()) * testPatience()));
}
