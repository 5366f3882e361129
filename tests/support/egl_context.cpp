/*
 * Makes an off-screen OpenGL ES 1.1 context current on the calling thread and reads back what was
 * drawn. The constructor goes from display to config, pbuffer, context and version check, and
 * stops at the first failure with the reason in error_. read() needs that error to be empty, since
 * it reads whatever context is current. The destructor copes with a half-built object, as handles
 * not reached keep their EGL_NO_ values.
 */
#include "egl_context.h"

#include <EGL/eglext.h>
#include <GLES/gl.h>

#include <vector>

namespace {

EGLConfig exactRgb8Config(EGLDisplay display) {
  // Sizes are minimums to EGL, so a config with 10-bit channels matches this list too.
  const EGLint wanted[] = {EGL_SURFACE_TYPE,
                           EGL_PBUFFER_BIT,
                           EGL_RENDERABLE_TYPE,
                           EGL_OPENGL_ES_BIT,
                           EGL_RED_SIZE,
                           8,
                           EGL_GREEN_SIZE,
                           8,
                           EGL_BLUE_SIZE,
                           8,
                           EGL_DEPTH_SIZE,
                           16,
                           EGL_NONE};
  EGLint count = 0;
  // With no array this call reports just the number of matches; if it fails, count stays 0 and the
  // result is nullptr.
  eglChooseConfig(display, wanted, nullptr, 0, &count);
  std::vector<EGLConfig> configs(size_t(count > 0 ? count : 0));
  eglChooseConfig(display, wanted, configs.data(), count, &count);
  // The list is sorted deepest first; exact 8-bit channels give exact values.
  for (EGLConfig config : configs) {
    EGLint r = 0, g = 0, b = 0;
    eglGetConfigAttrib(display, config, EGL_RED_SIZE, &r);
    eglGetConfigAttrib(display, config, EGL_GREEN_SIZE, &g);
    eglGetConfigAttrib(display, config, EGL_BLUE_SIZE, &b);
    if (r == 8 && g == 8 && b == 8) return config;
  }
  return nullptr;
}

}  // namespace

EglContext::EglContext(int width, int height) : width_(width), height_(height) {
  display_ = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA,
                                   EGL_DEFAULT_DISPLAY, nullptr);
  if (display_ == EGL_NO_DISPLAY ||
      !eglInitialize(display_, nullptr, nullptr)) {
    error_ = "no surfaceless EGL display";
    return;
  }
  EGLConfig config = exactRgb8Config(display_);
  if (config == nullptr) {
    error_ = "no 8-bit RGB pbuffer config for OpenGL ES 1";
    return;
  }
  const EGLint size[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
  surface_ = eglCreatePbufferSurface(display_, config, size);
  // eglCreateContext makes a context for the API bound on this thread, so this comes before it.
  eglBindAPI(EGL_OPENGL_ES_API);
  const EGLint version[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
  context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, version);
  if (surface_ == EGL_NO_SURFACE || context_ == EGL_NO_CONTEXT ||
      !eglMakeCurrent(display_, surface_, surface_, context_)) {
    error_ = "cannot make an OpenGL ES 1 context current";
    return;
  }
  const auto *versionText =
      reinterpret_cast<const char *>(glGetString(GL_VERSION));
  // rfind from position 0 matches at the start of the text alone, so "OpenGL ES 3.2" is refused.
  if (versionText == nullptr ||
      std::string(versionText).rfind("OpenGL ES-CM 1.1", 0) != 0)
    error_ = std::string("not OpenGL ES-CM 1.1: ") +
             (versionText ? versionText : "no version");
}

EglContext::~EglContext() {
  if (display_ == EGL_NO_DISPLAY) return;
  // Released first, because EGL puts off destroying a context or surface while it is current.
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
  if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
  eglTerminate(display_);
}

Image EglContext::read() const {
  glFinish();
  std::vector<unsigned char> rgba(size_t(width_) * height_ * 4);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  Image image{width_, height_, std::vector<Rgb>(size_t(width_) * height_)};
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      // GL puts the bottom row first, so rows are turned over: with a height of 4, y = 0 takes GL
      // row 3. Alpha is dropped.
      const unsigned char *p =
          &rgba[(size_t(height_ - 1 - y) * width_ + x) * 4];
      image.pixels[size_t(y) * width_ + x] = {p[0], p[1], p[2]};
    }
  return image;
}
