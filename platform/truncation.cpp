// SPDX-License-Identifier: MIT
#include "truncation.h"

DWORD copyTruncated(const std::u16string &path, LPWSTR fileName, DWORD size) {
  if (fileName == nullptr || size == 0) return 0;
  // Strictly less, to leave room for the terminator: with size 4, three units fit, while four are
  // cut to three.
  if (path.size() < size) {
    path.copy(fileName, path.size());
    fileName[path.size()] = u'\0';
    return static_cast<DWORD>(path.size());
  }
  path.copy(fileName, size - 1);
  fileName[size - 1] = u'\0';
  return size;
}
