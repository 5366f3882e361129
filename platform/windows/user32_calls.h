// SPDX-License-Identifier: MIT
// The stand-ins below take the place of user32's calls for the whole
// program, freeglut's static library included: each defines the import
// pointer (__imp_Name) the callers of a user32 call go through, which the
// linker then takes instead of user32's. The stand-in reaches the real call
// through user32 itself.
#pragma once

#include <windows.h>

// The real call of user32.dll by its name.
template <typename Call>
Call user32Call(const char *name) {
  static const HMODULE user32 = LoadLibraryW(L"user32.dll");
  return reinterpret_cast<Call>(
      reinterpret_cast<void *>(GetProcAddress(user32, name)));
}
