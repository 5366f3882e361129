// SPDX-License-Identifier: MIT
// GetModuleFileNameW: the running executable's path from /proc/self/exe.
#include <unistd.h>
#include <windows.h>

#include <string>

#include "platform/truncation.h"
#include "utf8.h"

namespace {

std::string executablePath() {
  std::string path(256, '\0');
  for (;;) {
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    // An empty path comes out of GetModuleFileNameW as length 0, the same result as for an unknown
    // module.
    if (length < 0) return {};
    // A full buffer may hold a cut path, so exactly 256 bytes is read again with 512.
    if (static_cast<size_t>(length) < path.size()) {
      path.resize(static_cast<size_t>(length));
      return path;
    }
    path.resize(path.size() * 2);  // readlink truncates silently: grow
  }
}

}  // namespace

DWORD WINAPI GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size) {
  if (module != nullptr) return 0;
  // Converted before copying, because size counts UTF-16 units, not bytes.
  return copyTruncated(utf16FromUtf8(executablePath()), fileName, size);
}
