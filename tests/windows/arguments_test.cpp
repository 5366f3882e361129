// SPDX-License-Identifier: MIT
// The argument vector on Windows, with its real GetModuleFileNameW and
// WideCharToMultiByte: argument_vector_cases.h's command lines with the
// kernel's module path. The program's manifest, linked in, makes the ANSI
// code page UTF-8. The Wine tests run it from a long path and from one
// with letters no legacy code page has all of.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "argument_vector_cases.h"
#include "utf8.h"

namespace {

// The running module's path as the kernel has it, however long.
std::wstring ownPath() {
  std::wstring path(32768, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), DWORD(path.size())));
  return path;
}

}  // namespace

std::string modulePathAsArgv0() {
  std::wstring path = ownPath();
  EXPECT_FALSE(path.empty());
  if (path.size() >= MAX_PATH) path.resize(MAX_PATH - 1);
  for (wchar_t &unit : path)
    if (unit == L'\\') unit = L'/';
  return utf8(path);
}

namespace {

// The path the command lines above were checked with is as long as the
// run asks, in units (LIGHTING_MODULE_PATH_AT_LEAST, which the Wine tests
// set): one of MAX_PATH units or more is truncated in argv[0].
TEST(WindowsModulePathTest, IsAsLongAsTheRunAsks) {
  const char *atLeast = std::getenv("LIGHTING_MODULE_PATH_AT_LEAST");
  EXPECT_GE(ownPath().size(), atLeast ? std::stoul(atLeast) : 0u);
}

}  // namespace
