// SPDX-License-Identifier: MIT
// How the layer stands in for the toolkit's calls into libX11 and libGLX
// (the glut_*.cpp files). freeglut reaches those libraries through the
// dynamic linker, which binds every call to the first definition it finds,
// the program's own before any library's. So a function of Xlib or GLX
// that the program defines (with C linkage and the library's signature)
// stands in for the library's in the toolkit's calls too; it does its part
// and calls the library's own, the next definition after the program's
// (RTLD_NEXT).
#pragma once

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

// The library's own definition of the function named `name`, found once by
// each caller that keeps it in a static. Where there is none, ends the
// program with a message that names the function, rather than a call
// through null later.
template <typename Call>
Call x11Call(const char *name) {
  void *real = dlsym(RTLD_NEXT, name);
  if (real == nullptr) {
    const char *why = dlerror();
    std::fprintf(stderr, "lighting: no library function %s to call: %s\n", name,
                 why != nullptr ? why : "not found");
    std::abort();
  }
  return reinterpret_cast<Call>(real);
}
