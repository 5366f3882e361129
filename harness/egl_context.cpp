// SPDX-License-Identifier: MIT
#include "egl_context.h"

#include <EGL/eglext.h>
#include <GLES/gl.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#if LIGHTING_GLES1_LAYER
#include "context.h"
#endif

namespace {

// Finds an EGL configuration, makes a pbuffer context current on it, and reads its pixels back as
// images. The kind selects the API, configuration bit and expected version text; the constructor
// uses them in turn and stops at the first failure, leaving its reason in error_. Availability is
// probed by building 1x1 contexts with that same constructor. The contexts share one EGL display,
// and the reading methods take whatever context is current, so makeCurrent must come first when
// another was bound since.
EGLConfig exactRgb8Config(EGLDisplay display, EGLint renderableType) {
  const EGLint wanted[] = {EGL_SURFACE_TYPE,
                           EGL_PBUFFER_BIT,
                           EGL_RENDERABLE_TYPE,
                           renderableType,
                           EGL_RED_SIZE,
                           8,
                           EGL_GREEN_SIZE,
                           8,
                           EGL_BLUE_SIZE,
                           8,
                           EGL_ALPHA_SIZE,
                           8,
                           EGL_DEPTH_SIZE,
                           16,
                           EGL_NONE};
  EGLint count = 0;
  // With no array this only counts the matches, so the vector can be sized for the second call. If
  // the call fails, count stays 0 and the search ends in nullptr.
  eglChooseConfig(display, wanted, nullptr, 0, &count);
  std::vector<EGLConfig> configs(size_t(count > 0 ? count : 0));
  eglChooseConfig(display, wanted, configs.data(), count, &count);
  // The list is sorted deepest first; exact 8-bit channels give exact values.
  for (EGLConfig config : configs) {
    // The sizes asked for above are minimums: a configuration with 16-bit channels also matches
    // and may be listed earlier, so the real sizes are compared here.
    EGLint r = 0, g = 0, b = 0, a = 0;
    eglGetConfigAttrib(display, config, EGL_RED_SIZE, &r);
    eglGetConfigAttrib(display, config, EGL_GREEN_SIZE, &g);
    eglGetConfigAttrib(display, config, EGL_BLUE_SIZE, &b);
    eglGetConfigAttrib(display, config, EGL_ALPHA_SIZE, &a);
    if (r == 8 && g == 8 && b == 8 && a == 8) return config;
  }
  return nullptr;
}

struct KindTraits {
  EGLenum api;
  EGLint renderableType;
  EGLint clientVersion;       // of OpenGL ES; 0 for desktop OpenGL
  // The constructor requires GL_VERSION to start with this; the empty one for desktop OpenGL
  // matches any text.
  const char *versionPrefix;  // of GL_VERSION
};

KindTraits traitsOf(ContextKind kind) {
  switch (kind) {
    case ContextKind::openGlEs11:
      return {EGL_OPENGL_ES_API, EGL_OPENGL_ES_BIT, 1, "OpenGL ES-CM 1.1"};
    case ContextKind::gles1LayerOnGlEs2:  // GL_VERSION is the layer's
      return {EGL_OPENGL_ES_API, EGL_OPENGL_ES2_BIT, 2, "OpenGL ES-CM 1.1"};
    case ContextKind::desktopCompatibility:
      break;
  }
  return {EGL_OPENGL_API, EGL_OPENGL_BIT, 0, ""};
}

// Whether a context of that kind can be made, asked of one made and ended
// here; the bound API and the context current for it stay so (EGL answers
// eglGetCurrentContext for the bound API).
bool makes(ContextKind kind) {
  const EGLenum api = eglQueryAPI();
  const EGLDisplay display = eglGetCurrentDisplay();
  const EGLSurface draw = eglGetCurrentSurface(EGL_DRAW);
  const EGLSurface read = eglGetCurrentSurface(EGL_READ);
  const EGLContext context = eglGetCurrentContext();
  const bool made = EglContext(1, 1, kind).error().empty();
  eglBindAPI(api);
  if (context != EGL_NO_CONTEXT) eglMakeCurrent(display, draw, read, context);
  return made;
}

}  // namespace

// The order counts: preferredContextKind takes the first kind available and falls back on the
// last. The list is a static, so the reference stays valid.
const std::vector<ContextKind> &contextKinds() {
#if LIGHTING_GLES1_LAYER
  static const std::vector<ContextKind> kinds{ContextKind::gles1LayerOnGlEs2};
#else
  static const std::vector<ContextKind> kinds{
      ContextKind::openGlEs11, ContextKind::desktopCompatibility};
#endif
  return kinds;
}

std::string nameOf(ContextKind kind) {
  switch (kind) {
    case ContextKind::openGlEs11:
      return "OpenGlEs11";
    case ContextKind::gles1LayerOnGlEs2:
      return "Gles1LayerOnGlEs2";
    case ContextKind::desktopCompatibility:
      break;
  }
  return "DesktopCompatibility";
}

bool isAvailable(ContextKind kind) {
  // OpenGL ES 2 is everywhere the layer's tests run: they are never skipped.
  if (kind == ContextKind::gles1LayerOnGlEs2) return true;
  static const bool es11 = makes(ContextKind::openGlEs11);
  static const bool desktop = makes(ContextKind::desktopCompatibility);
  return kind == ContextKind::openGlEs11 ? es11 : desktop;
}

ContextKind preferredContextKind() {
  for (ContextKind kind : contextKinds())
    if (isAvailable(kind)) return kind;
  // Nothing is available: the last kind is still returned, and constructing its context then
  // reports the reason in error().
  return contextKinds().back();
}

// The match is exact, including case, and does not check that the kind is available. For an
// unknown name, kind is left as it was.
bool contextKindUnderTest(ContextKind &kind) {
  const char *name = std::getenv("LIGHTING_GL_CONTEXT");
  if (name == nullptr) {
    kind = preferredContextKind();
    return true;
  }
  for (ContextKind known : contextKinds())
    if (nameOf(known) == name) {
      kind = known;
      return true;
    }
  return false;
}

EglContext::EglContext(int width, int height, ContextKind kind,
                       [[maybe_unused]] bool freshLayerState)
    : width_(width), height_(height) {
  const KindTraits traits = traitsOf(kind);
  display_ = EglDisplay::shared();
  if (!display_) {
    error_ = "no surfaceless EGL display";
    return;
  }
  const EGLDisplay display = display_->handle();
  EGLConfig config = exactRgb8Config(display, traits.renderableType);
  if (config == nullptr) {
    error_ = "no 8-bit RGBA pbuffer config for " + nameOf(kind);
    return;
  }
  const EGLint size[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
  surface_ = eglCreatePbufferSurface(display, config, size);
  api_ = traits.api;
  eglBindAPI(api_);
  // OpenGL ES of the version; desktop OpenGL of any version with the
  // compatibility profile, which EGL gives when no version is asked for.
  const EGLint es[] = {EGL_CONTEXT_CLIENT_VERSION, traits.clientVersion,
                       EGL_NONE};
  const EGLint none[] = {EGL_NONE};
  context_ = eglCreateContext(display, config, EGL_NO_CONTEXT,
                              traits.clientVersion ? es : none);
  if (surface_ == EGL_NO_SURFACE || context_ == EGL_NO_CONTEXT ||
      !eglMakeCurrent(display, surface_, surface_, context_)) {
    error_ = "cannot make a context current: " + nameOf(kind);
    return;
  }
  // The layer's build has the layer's glGetString: the driver is asked
  // for its own contexts' version through EGL.
  auto getString = &glGetString;
#if LIGHTING_GLES1_LAYER
  if (kind == ContextKind::gles1LayerOnGlEs2) {
    if (freshLayerState) gles1::beginContext();
  } else {
    getString =
        reinterpret_cast<decltype(getString)>(eglGetProcAddress("glGetString"));
  }
#endif
  const auto *versionText =
      reinterpret_cast<const char *>(getString(GL_VERSION));
  const std::string version = versionText ? versionText : "no version";
  // A desktop context must not be a core profile.
  if (version.rfind(traits.versionPrefix, 0) != 0 ||
      version.find("Core Profile") != std::string::npos)
    error_ = "not " + nameOf(kind) + ": " + version;
}

bool EglContext::makeCurrent() const {
  return error_.empty() && eglMakeCurrent(display_->handle(), surface_,
                                          surface_, context_) == EGL_TRUE;
}

// Another context made current since stays current, and the bound API
// stays bound.
EglContext::~EglContext() {
  if (!display_) return;
  const EGLDisplay display = display_->handle();
  const EGLenum bound = eglQueryAPI();
  eglBindAPI(api_);  // the API whose current context is asked and released
  if (context_ != EGL_NO_CONTEXT && eglGetCurrentContext() == context_)
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglBindAPI(bound);
  if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display, context_);
  if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display, surface_);
}

// Four bytes a pixel keep each row a multiple of 4, GL's default pack alignment, so the rows
// arrive without padding and the buffer size is exact.
RgbaImage EglContext::readRgba() const {
  glFinish();
  RgbaImage image{width_, height_,
                  std::vector<std::uint8_t>(size_t(width_) * height_ * 4)};
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE,
               image.bytes.data());
  // GL's rows go bottom to top.
  const size_t rowBytes = size_t(width_) * 4;
  // Swaps rows in pairs up to the middle: with height 5, rows 0 and 4, then 1 and 3, while row 2
  // stays in place.
  for (int y = 0; y < height_ / 2; ++y)
    std::swap_ranges(image.bytes.begin() + y * rowBytes,
                     image.bytes.begin() + (y + 1) * rowBytes,
                     image.bytes.begin() + (height_ - 1 - y) * rowBytes);
  return image;
}

// Drops alpha: pixel 3 comes from bytes 12, 13 and 14, and byte 15 is skipped. The rows are
// already top first.
Image EglContext::read() const {
  const RgbaImage rgba = readRgba();
  Image image{width_, height_, std::vector<Rgb>(size_t(width_) * height_)};
  for (size_t i = 0; i < image.pixels.size(); ++i)
    image.pixels[i] = {rgba.bytes[i * 4], rgba.bytes[i * 4 + 1],
                       rgba.bytes[i * 4 + 2]};
  return image;
}
