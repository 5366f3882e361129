// SPDX-License-Identifier: MIT
// How much longer than on an idle machine the tests, benchmarks and tools
// wait for what they await: LIGHTING_TEST_PATIENCE, a decimal number above
// 0 and below 1000 (3 when unset, which holds with every core busy). Every
// deadline of the harness is its idle machine's figure times this; CTest's
// timeouts are scaled by the same setting when the build is configured
// (cmake/patience.cmake, which refuses any other setting before anything
// is built), and the web harness's by harness/web/patience.py, all three
// by the one rule of patienceFrom.
#pragma once

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

// The patience a setting gives: 3 for an empty one; for digits, perhaps a
// point and more digits (3, 2.5), their value if above 0 and below 1000;
// nothing for anything else (1e1, 0x10, inf, " 3", 1000).
inline std::optional<double> patienceFrom(std::string_view setting) {
  if (setting.empty()) return 3.0;
  const size_t point = setting.find('.');
  const std::string_view units = setting.substr(0, point);
  const std::string_view decimals =
      point == std::string_view::npos ? "" : setting.substr(point + 1);
  const auto allDigits = [&](std::string_view part) {
    return !part.empty() &&
           part.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (!allDigits(units) ||
      (point != std::string_view::npos && !allDigits(decimals)))
    return std::nullopt;
  double value = 0;  // whatever the locale's decimal point
  std::from_chars(setting.data(), setting.data() + setting.size(), value);
  if (!(value > 0 && value < 1000)) return std::nullopt;
  return value;
}

inline double testPatience() {
  static const double patience = [] {
    const char *setting = std::getenv("LIGHTING_TEST_PATIENCE");
    const std::optional<double> value = patienceFrom(setting ? setting : "");
    if (!value) {
      std::fprintf(stderr,
                   "LIGHTING_TEST_PATIENCE=%s: not a decimal number above 0 "
                   "and below 1000 (such as 3 or 2.5)\n",
                   setting);
      std::exit(2);
    }
    return *value;
  }();
  return patience;
}

// timeout, as long as this machine needs.
inline std::chrono::milliseconds patient(std::chrono::milliseconds timeout) {
  return std::chrono::milliseconds(
      static_cast<long long>(double(timeout.count()) * testPatience()));
}
