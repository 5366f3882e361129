// A genuine OpenGL ES-CM 1.1 context on a headless Mesa display (EGL,
// surfaceless platform) with an 8-bit RGB pbuffer and a depth buffer: no X
// server involved.
#pragma once

#include <EGL/egl.h>

#include <string>

#include "image.h"

class EglContext {
 public:
  EglContext(int width, int height);
  ~EglContext();
  EglContext(const EglContext &) = delete;
  EglContext &operator=(const EglContext &) = delete;

  // Empty when the context is current; else what failed.
  const std::string &error() const { return error_; }

  // The whole pbuffer after glFinish, top row first.
  Image read() const;

 private:
  int width_, height_;
  std::string error_;
  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLSurface surface_ = EGL_NO_SURFACE;
  EGLContext context_ = EGL_NO_CONTEXT;
};
