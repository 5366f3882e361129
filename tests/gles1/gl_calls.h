// SPDX-License-Identifier: MIT
// The OpenGL ES 1.1 calls the layer's tests make, as a table of pointers,
// so the same calls go to either side: the layer's own (the tests link
// it, so glEnable is the layer's), or the driver's, looked up through EGL
// while its context is current (EGL_KHR_get_all_proc_addresses).
#pragma once

#include <EGL/egl.h>
#include <GLES/gl.h>

#include <ostream>

#include "egl_context.h"

// clang-format off
#define GLES1_TEST_CALLS(X) \
  X(Clear) X(ClearColor) X(ClearDepthf) X(Color4f) X(CullFace) X(DepthFunc) \
  X(Disable) X(DisableClientState) X(DrawArrays) X(Enable) \
  X(EnableClientState) X(Finish) X(FrontFace) X(GetError) X(GetFloatv) \
  X(GetIntegerv) X(GetLightfv) X(GetMaterialfv) X(GetPointerv) X(IsEnabled) \
  X(Lightfv) X(LoadIdentity) X(LoadMatrixf) X(Materialfv) X(MatrixMode) \
  X(MultMatrixf) X(Normal3f) X(ReadPixels) X(Rotatef) X(Scalef) \
  X(ShadeModel) X(Translatef) X(VertexPointer) X(Viewport)
// clang-format on

struct GlCalls {
#define GLES1_TEST_MEMBER(name) decltype(&::gl##name) name = nullptr;
  GLES1_TEST_CALLS(GLES1_TEST_MEMBER)
#undef GLES1_TEST_MEMBER
};

// The layer's entry points.
inline GlCalls layerCalls() {
  GlCalls calls;
#define GLES1_TEST_LAYER(name) calls.name = &::gl##name;
  GLES1_TEST_CALLS(GLES1_TEST_LAYER)
#undef GLES1_TEST_LAYER
  return calls;
}

// The driver's own, for its context now current; false if one is missing.
inline bool driverCalls(GlCalls &calls) {
  bool all = true;
#define GLES1_TEST_DRIVER(name)                                              \
  calls.name =                                                               \
      reinterpret_cast<decltype(calls.name)>(eglGetProcAddress("gl" #name)); \
  all = all && calls.name != nullptr;
  GLES1_TEST_CALLS(GLES1_TEST_DRIVER)
#undef GLES1_TEST_DRIVER
  return all;
}

// GoogleTest's name for a kind of context in its output.
inline void PrintTo(ContextKind kind, std::ostream *out) {
  *out << nameOf(kind);
}
