// SPDX-License-Identifier: MIT
// The driver's OpenGL ES 2 calls from EGL, which hands out core calls too
// (EGL_KHR_get_all_proc_addresses): the program's own glEnable is never
// looked up by name.
#include <EGL/egl.h>

#include <cstdio>
#include <cstdlib>

#include "es2.h"

namespace gles1 {

void reportBuildFailure(const char *log) {
  std::fprintf(stderr,
               "fixed-function layer: the driver cannot build its shaders: "
               "%s\n",
               log);
}

bool hasCurrentContext() { return eglGetCurrentContext() != EGL_NO_CONTEXT; }

void (*driverCall(const char *name))() {
  const auto call = eglGetProcAddress(name);
  // GLVND hands out a stub for every "gl" name, so under it this never
  // fires for the layer's names; other EGLs give null for one they lack.
  if (call == nullptr) {
    std::fprintf(stderr, "lighting: no OpenGL ES 2 function %s from EGL\n",
                 name);
    std::abort();
  }
  return call;
}

namespace {

// A driver call that does nothing and answers zero.
template <typename Call>
struct Nothing;
template <typename Result, typename... Arguments>
struct Nothing<Result (*)(Arguments...)> {
  static Result call(Arguments...) { return Result(); }
};

}  // namespace

Es2 noDriver() {
  Es2 es2;
#define GLES1_NOTHING(name) es2.name = &Nothing<decltype(es2.name)>::call;
  GLES1_ES2_CALLS(GLES1_NOTHING)
#undef GLES1_NOTHING
  return es2;
}

Es2 loadEs2() {
  Es2 es2;
#define GLES1_LOAD(name) \
  es2.name = reinterpret_cast<decltype(es2.name)>(driverCall("gl" #name));
  GLES1_ES2_CALLS(GLES1_LOAD)
#undef GLES1_LOAD
  return es2;
}

}  // namespace gles1
