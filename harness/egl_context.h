// SPDX-License-Identifier: MIT
// A headless OpenGL context on Mesa (EGL, surfaceless) with an 8-bit RGBA
// pbuffer and a depth buffer, of three kinds: OpenGL ES-CM 1.1, which
// refuses what OpenGL ES 1.1 lacks, and desktop compatibility, the kind
// the program's window gets, both through libGLESv1_CM; and, in the layer's
// build (LIGHTING_GLES1_LAYER), OpenGL ES 2 under the OpenGL ES 1.1 layer.
#pragma once

#include <EGL/egl.h>

#include <memory>
#include <string>
#include <vector>

#include "egl_display.h"
#include "image.h"

enum class ContextKind { openGlEs11, desktopCompatibility, gles1LayerOnGlEs2 };

// The kinds this build of the tests runs on.
const std::vector<ContextKind> &contextKinds();

// "OpenGlEs11", "DesktopCompatibility" or "Gles1LayerOnGlEs2", for test
// names.
std::string nameOf(ContextKind kind);

// Whether this machine's EGL makes that kind current (Mesa 25 has no
// OpenGL ES 1). Asked once and remembered; the bound API and the current
// context stay as they were.
bool isAvailable(ContextKind kind);

// OpenGL ES 1.1 where there is one, else the desktop kind; the layer's
// kind in the layer's build.
ContextKind preferredContextKind();

// The kind the drawing and matrix tests run on: LIGHTING_GL_CONTEXT names
// it (CTest runs each test on each of contextKinds()); unset, the
// preferred kind. False for a name this build does not run on.
bool contextKindUnderTest(ContextKind &kind);

// Made current when made, its API bound. Contexts share the EGL display
// (egl_display.h): they may be made and ended in any order; ending one
// leaves the bound API bound.
class EglContext {
 public:
  // In the layer's build, the layer starts its initial state for the new
  // context, unless freshLayerState is false: then it keeps the state it
  // has, as for a context given back after a loss.
  EglContext(int width, int height, ContextKind kind,
             bool freshLayerState = true);
  ~EglContext();
  EglContext(const EglContext &) = delete;
  EglContext &operator=(const EglContext &) = delete;

  // Empty when the context is current; else what failed.
  const std::string &error() const { return error_; }

  // Makes this context current again, after another one was.
  bool makeCurrent() const;

  // The whole pbuffer after glFinish, top row first.
  Image read() const;
  RgbaImage readRgba() const;

 private:
  int width_, height_;
  std::string error_;
  std::shared_ptr<const EglDisplay> display_;  // ends with its last context
  EGLenum api_ = EGL_OPENGL_ES_API;
  EGLSurface surface_ = EGL_NO_SURFACE;
  EGLContext context_ = EGL_NO_CONTEXT;
};
