// SPDX-License-Identifier: MIT
// Prints what GetModuleFileNameW reports for this executable into a
// MAX_PATH buffer: the count, the path in UTF-8, and whether the units
// after the buffer are untouched. Copied to odd places by the tests.
#include <windows.h>

#include <cstdio>
#include <string>

int main() {
  constexpr WCHAR kGuard = 0xBEEF;
  WCHAR buffer[MAX_PATH + 8];
  for (WCHAR &unit : buffer) unit = kGuard;
  const DWORD count = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
  bool guardIntact = true;
  for (DWORD i = MAX_PATH; i < MAX_PATH + 8; ++i)
    guardIntact = guardIntact && buffer[i] == kGuard;
  char path[MAX_PATH * 3 + 1];
  WideCharToMultiByte(CP_ACP, 0, buffer, -1, path, sizeof path, nullptr,
                      nullptr);
  std::printf("%u\n%s\n%s\n", count, path, guardIntact ? "intact" : "overrun");
  return 0;
}
