// SPDX-License-Identifier: MIT
#include "start_lock_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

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

std::optional<std::string> startLockPath(const std::string &key) {
  const std::optional<std::string> folder =
      startLockFolder(std::getenv("XDG_RUNTIME_DIR"));
  if (!folder) return std::nullopt;
  return startLockFile(*folder, key);
}
