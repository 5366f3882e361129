// SPDX-License-Identifier: MIT
// A headless OpenGL context on Mesa (EGL, surfaceless platform) with an
// 8-bit RGBA pbuffer and a depth buffer: no X server involved. Two kinds:
// a genuine OpenGL ES-CM 1.1 context, which rejects what OpenGL ES 1.1
// does not have, and a desktop OpenGL compatibility context, the kind the
// program's window gets from the toolkit. The OpenGL ES 1.x calls reach
// either through libGLESv1_CM.
#pragma once

#include <EGL/egl.h>

#include <string>
#include <vector>

#include "image.h"

enum class ContextKind { openGlEs11, desktopCompatibility };

// "OpenGlEs11" or "DesktopCompatibility", for test names.
std::string nameOf(ContextKind kind);

// Whether this machine's EGL makes that kind current (Mesa 25 has no
// OpenGL ES 1). Asked once and remembered.
bool isAvailable(ContextKind kind);

// OpenGL ES 1.1 where there is one, else the desktop kind.
ContextKind preferredContextKind();

// The kind the drawing and matrix tests run on: LIGHTING_GL_CONTEXT names
// it ("OpenGlEs11" or "DesktopCompatibility"; CTest runs each test on
// both); unset, OpenGL ES 1.1 where there is one. False for another name.
bool contextKindUnderTest(ContextKind &kind);

class EglContext {
 public:
  EglContext(int width, int height, ContextKind kind);
  ~EglContext();
  EglContext(const EglContext &) = delete;
  EglContext &operator=(const EglContext &) = delete;

  // Empty when the context is current; else what failed.
  const std::string &error() const { return error_; }

  // The whole pbuffer after glFinish, top row first.
  Image read() const;
  RgbaImage readRgba() const;

 private:
  int width_, height_;
  std::string error_;
  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLSurface surface_ = EGL_NO_SURFACE;
  EGLContext context_ = EGL_NO_CONTEXT;
};
