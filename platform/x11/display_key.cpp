// SPDX-License-Identifier: MIT
// The display a DISPLAY value names, as the start lock's key.
#include "start_lock.h"

namespace {

// A display or screen number: digits only, not too many for an int.
std::optional<int> number(const std::string &digits) {
  if (digits.empty() || digits.size() > 9) return std::nullopt;
  for (const char c : digits)
    if (c < '0' || c > '9') return std::nullopt;
  return std::stoi(digits);
}

}  // namespace

// [protocol/][host]:display[.screen], as Xlib and XCB read DISPLAY (their
// own parsers differ from release to release on "unix:0").
std::optional<std::string> displayKey(const std::string &display) {
  const size_t colon = display.rfind(':');
  if (colon == std::string::npos) return std::nullopt;
  const size_t slash = display.rfind('/', colon);
  const size_t hostStart = slash == std::string::npos ? 0 : slash + 1;
  const std::string protocol =
      slash == std::string::npos ? "" : display.substr(0, slash);
  std::string host = display.substr(hostStart, colon - hostStart);
  const std::string numbers = display.substr(colon + 1);
  const size_t dot = numbers.find('.');
  const std::optional<int> displayNumber = number(numbers.substr(0, dot));
  if (!displayNumber) return std::nullopt;
  if (dot != std::string::npos && !number(numbers.substr(dot + 1)))
    return std::nullopt;
  // "unix" is the local socket spelt out, the same server as no host.
  if (host == "unix" || (protocol == "unix" && host.empty())) host.clear();
  return host + ":" + std::to_string(*displayNumber);
}
