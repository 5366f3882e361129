// SPDX-License-Identifier: MIT
// The surfaceless EGL display the headless contexts are made on. EGL gives
// every caller the same display, and eglTerminate ends it for all of them:
// this is its one owner, which each context holds a share of, so that it
// ends with the last context on it. For contexts made on one thread.
#pragma once

#include <EGL/egl.h>

#include <memory>

class EglDisplay {
 public:
  // The display the living contexts share, or a new one, initialised;
  // null if this machine has no surfaceless EGL display.
  static std::shared_ptr<const EglDisplay> shared();

  ~EglDisplay();
  EglDisplay(const EglDisplay &) = delete;
  EglDisplay &operator=(const EglDisplay &) = delete;

  EGLDisplay handle() const { return handle_; }

 private:
  explicit EglDisplay(EGLDisplay handle) : handle_(handle) {}

  EGLDisplay handle_;
};
