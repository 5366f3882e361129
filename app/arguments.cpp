// SPDX-License-Identifier: MIT
#include "arguments.h"

#include <cstdlib>
#include <cstring>

namespace app {

namespace {

// One heap string in the ANSI code page, sized as the conversion reports.
char *toAnsi(const WCHAR *text) {
  const int size =
      WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  char *converted = static_cast<char *>(std::malloc(size));
  WideCharToMultiByte(CP_ACP, 0, text, -1, converted, size, nullptr, nullptr);
  return converted;
}

}  // namespace

int makeArgumentVector(LPCWSTR commandLine, char *argv[3]) {
  WCHAR modulePath[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, modulePath, MAX_PATH);
  // The units the call counted, and a terminator of our own: a truncated
  // path (length MAX_PATH) ends in one on current Windows, but not on
  // Windows XP nor under Wine, which fill the whole buffer.
  const DWORD units = length < MAX_PATH ? length : MAX_PATH - 1;
  WCHAR path[MAX_PATH] = {};
  std::memcpy(path, modulePath, units * sizeof(WCHAR));
  path[units] = u'\0';
  for (DWORD i = 0; i < units; ++i)
    if (path[i] == u'\\') path[i] = u'/';

  int argc = 1;
  argv[0] = toAnsi(path);
  argv[1] = argv[2] = nullptr;
  char *arguments = toAnsi(commandLine);
  if (std::strcmp(arguments, "") != 0) {
    argv[1] = arguments;
    argc = 2;
  }
  return argc;
}

}  // namespace app
