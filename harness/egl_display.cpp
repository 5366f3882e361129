// SPDX-License-Identifier: MIT
#include "egl_display.h"

#include <EGL/eglext.h>

// Keeps only a weak pointer to the display, so that the contexts' shares alone hold it alive; once
// the last share goes, eglTerminate runs, and the next call initialises the display anew.
std::shared_ptr<const EglDisplay> EglDisplay::shared() {
  static std::weak_ptr<const EglDisplay> living;
  if (auto display = living.lock()) return display;
  const EGLDisplay handle = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA,
                                                  EGL_DEFAULT_DISPLAY, nullptr);
  if (handle == EGL_NO_DISPLAY || !eglInitialize(handle, nullptr, nullptr))
    return nullptr;
  std::shared_ptr<const EglDisplay> display(new EglDisplay(handle));
  living = display;
  return display;
}

EglDisplay::~EglDisplay() { eglTerminate(handle_); }
