// SPDX-License-Identifier: MIT
// Where the start lock lives: one file per display, in the user's runtime
// folder.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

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

std::string startLockFile(const std::string &folder, const std::string &key) {
  std::string name = "lighting-start-";
  for (const unsigned char c : key) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                       (c >= '0' && c <= '9') || c == '.' || c == '-' ||
                       c == ':';
    if (plain) {
      name += char(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      name += escaped;
    }
  }
  return folder + "/" + name + ".lock";
}

std::optional<std::string> startLockFolder(const char *runtimeDirectory,
                                           const std::string &fallbackParent) {
  if (runtimeDirectory != nullptr && runtimeDirectory[0] == '/')
    return std::string(runtimeDirectory);
  // A folder under a parent everyone may write to: another user could have
  // made it first, or put a link there, so it is used only if it is a real
  // folder of this user's that nobody else may enter.
  const uid_t user = geteuid();
  const std::string folder =
      fallbackParent + "/lighting-" + std::to_string(user);
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
  struct stat status {};
  if (lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
      status.st_uid != user || (status.st_mode & 077) != 0)
    return std::nullopt;
  return folder;
}
