// SPDX-License-Identifier: MIT
// The entry's argument vector from arbitrary UTF-16 module paths and
// command lines: lone surrogates, NULs before the terminator, paths far
// over MAX_PATH.
//
// Input: UTF-16 units (little-endian); the first says how many of the rest
// are the module path, the others are the command line.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "arguments.h"
#include "platform/linux/utf8.h"
#include "platform/truncation.h"
#include "reference.h"

namespace {
std::u16string modulePath;
}

// Stands in for the running module's path, which a test cannot choose; the
// copy-out rule is the real one.
DWORD WINAPI GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size) {
  if (module != nullptr) return 0;
  return copyTruncated(modulePath, fileName, size);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data,
                                      std::size_t size) {
  std::u16string units(size / 2, u'\0');
  std::memcpy(units.data(), data, units.size() * 2);
  if (units.empty()) return 0;
  const size_t pathLength = units[0] % units.size();
  modulePath = units.substr(1, pathLength);
  const std::u16string commandLine = units.substr(1 + pathLength);

  char *argv[3] = {};
  const int argc = app::makeArgumentVector(commandLine.c_str(), argv);

  // argv[0]: the path as MAX_PATH holds it, '/' for '\'.
  std::u16string path = untilNul(modulePath.substr(0, MAX_PATH - 1));
  for (char16_t &unit : path)
    if (unit == u'\\') unit = u'/';
  FUZZ_CHECK(argv[0] != nullptr);
  FUZZ_CHECK(std::strchr(argv[0], '\\') == nullptr);
  FUZZ_CHECK(utf16FromUtf8(argv[0]) == withReplacement(path));

  // argv[1]: exactly when the command line is not empty, all of it.
  const std::u16string arguments = untilNul(commandLine);
  FUZZ_CHECK(argc == (arguments.empty() ? 1 : 2));
  FUZZ_CHECK(argv[argc] == nullptr);
  if (argc == 2)
    FUZZ_CHECK(utf16FromUtf8(argv[1]) == withReplacement(arguments));

  std::free(argv[0]);
  std::free(argv[1]);
  return 0;
}
