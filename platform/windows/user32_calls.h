// SPDX-License-Identifier: MIT
// The stand-ins below take the place of user32's and gdi32's calls for the
// whole program, freeglut's static library included: each defines the
// import pointer (__imp_Name) the callers of a system call go through,
// which the linker then takes instead of the DLL's. The stand-in reaches
// the real call through the DLL itself.
#pragma once

#include <windows.h>

// The real call of a system DLL by its name.
template <typename Call>
Call systemCall(const wchar_t *library, const char *name) {
  return reinterpret_cast<Call>(
      reinterpret_cast<void *>(GetProcAddress(LoadLibraryW(library), name)));
}

template <typename Call>
Call user32Call(const char *name) {
  return systemCall<Call>(L"user32.dll", name);
}

template <typename Call>
Call gdi32Call(const char *name) {
  return systemCall<Call>(L"gdi32.dll", name);
}
