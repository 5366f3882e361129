// SPDX-License-Identifier: MIT
// The stand-ins below take the place of user32's and gdi32's calls for the
// whole program, freeglut's static library included: each defines the
// import pointer (__imp_Name) the callers of a system call go through,
// which the linker then takes instead of the DLL's. The stand-in reaches
// the real call through the DLL itself.
#pragma once

#include <windows.h>

#include <cstdio>
#include <cstdlib>

// The real call of a system DLL by its name. Where the DLL has none (or
// cannot be loaded), ends the program with a message that names both,
// rather than a call through null later.
template <typename Call>
Call systemCall(const char *library, const char *name) {
  const HMODULE module = LoadLibraryA(library);
  const FARPROC real =
      module != nullptr ? GetProcAddress(module, name) : nullptr;
  if (real == nullptr) {
    std::fprintf(stderr,
                 "lighting: no system function %s in %s to call: "
                 "error %lu\n",
                 name, library, GetLastError());
    std::abort();
  }
  return reinterpret_cast<Call>(reinterpret_cast<void *>(real));
}

template <typename Call>
Call user32Call(const char *name) {
  return systemCall<Call>("user32.dll", name);
}

template <typename Call>
Call gdi32Call(const char *name) {
  return systemCall<Call>("gdi32.dll", name);
}
