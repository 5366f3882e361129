// SPDX-License-Identifier: MIT
// The window's GL: EGL on a wl_egl_window, an OpenGL ES-CM 1.1 context
// where Mesa has one, else a desktop compatibility context, the kind the
// X11 side gets from GLX (the program's OpenGL ES 1.x calls reach either
// through GLVND). Swaps are unpaced by EGL (interval 0) and paced here by
// the compositor's frame callbacks, with a deadline, so that a window the
// compositor does not show still runs its loop.
//
// Where the window is framed by libdecor, EGL's start (the driver's load,
// the display, the context) runs on a thread of its own meanwhile:
// libdecor's load, its plugin's start and its first roundtrips take as
// long as a good part of it. Mesa's Wayland platform reads and dispatches
// only a queue of its own, so the toolkit's listeners still run on the
// main thread alone. Elsewhere EGL starts on the main thread, once the
// window is configured, with nothing to wait for.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <poll.h>
#include <wayland-egl.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "scale.h"
#include "toolkit.h"

namespace {

// How long a swap waits for the compositor's frame callback: a hidden
// window, which gets none, runs at this pace.
constexpr std::chrono::milliseconds kFrameDeadline{100};

struct ContextKind {
  EGLenum api;
  EGLint renderable;
  EGLint version;  // 0: none asked
};
constexpr ContextKind kContextKinds[] = {
    {EGL_OPENGL_ES_API, EGL_OPENGL_ES_BIT, 1},
    {EGL_OPENGL_API, EGL_OPENGL_BIT, 0},
};

// A config of exactly 8 bits a colour (EGL lists 10-bit ones first), with
// a depth buffer, for windows of this kind.
EGLConfig chooseConfig(EGLDisplay display, EGLint renderable) {
  const EGLint wanted[] = {EGL_SURFACE_TYPE,
                           EGL_WINDOW_BIT,
                           EGL_RENDERABLE_TYPE,
                           renderable,
                           EGL_RED_SIZE,
                           8,
                           EGL_GREEN_SIZE,
                           8,
                           EGL_BLUE_SIZE,
                           8,
                           EGL_DEPTH_SIZE,
                           16,
                           EGL_NONE};
  EGLConfig configs[64];
  EGLint count = 0;
  if (!eglChooseConfig(display, wanted, configs, 64, &count)) return nullptr;
  for (EGLint i = 0; i < count; ++i) {
    EGLint red, green, blue;
    eglGetConfigAttrib(display, configs[i], EGL_RED_SIZE, &red);
    eglGetConfigAttrib(display, configs[i], EGL_GREEN_SIZE, &green);
    eglGetConfigAttrib(display, configs[i], EGL_BLUE_SIZE, &blue);
    if (red == 8 && green == 8 && blue == 8) return configs[i];
  }
  return nullptr;
}

void frameDone(void *data, wl_callback *callback, uint32_t) {
  *static_cast<bool *>(data) = true;
  wl_callback_destroy(callback);
}
const wl_callback_listener kFrameListener = {frameDone};

// Reads and dispatches the frame queue's events until `done` or the
// deadline; the others wait on the main queue for the loop.
void waitForFrame(const bool &done) {
  Toolkit &t = toolkit();
  const auto deadline = std::chrono::steady_clock::now() + kFrameDeadline;
  while (!done) {
    while (wl_display_prepare_read_queue(t.connection, t.frameQueue) != 0)
      wl_display_dispatch_queue_pending(t.connection, t.frameQueue);
    if (done) {
      wl_display_cancel_read(t.connection);
      return;
    }
    wl_display_flush(t.connection);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd readable{wl_display_get_fd(t.connection), POLLIN, 0};
    if (left.count() <= 0 ||
        poll(&readable, 1, static_cast<int>(left.count())) <= 0) {
      wl_display_cancel_read(t.connection);
      return;
    }
    if (wl_display_read_events(t.connection) < 0)
      toolkitFailure("the Wayland compositor closed the connection");
    wl_display_dispatch_queue_pending(t.connection, t.frameQueue);
  }
}

// What EGL's start made, or why it failed.
struct GlStart {
  EGLenum api = EGL_NONE;
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLConfig config = nullptr;
  EGLContext context = EGL_NO_CONTEXT;
  const char *failure = nullptr;
};

GlStart startEgl(wl_display *connection) {
  GlStart start;
  start.display =
      eglGetPlatformDisplay(EGL_PLATFORM_WAYLAND_KHR, connection, nullptr);
  if (start.display == EGL_NO_DISPLAY ||
      !eglInitialize(start.display, nullptr, nullptr)) {
    start.failure = "EGL cannot draw on this Wayland compositor";
    return start;
  }
  for (const ContextKind &kind : kContextKinds) {
    if (!eglBindAPI(kind.api)) continue;
    start.config = chooseConfig(start.display, kind.renderable);
    if (start.config == nullptr) continue;
    const EGLint versioned[] = {EGL_CONTEXT_CLIENT_VERSION, kind.version,
                                EGL_NONE};
    start.context =
        eglCreateContext(start.display, start.config, EGL_NO_CONTEXT,
                         kind.version ? versioned : nullptr);
    if (start.context != EGL_NO_CONTEXT) {
      start.api = kind.api;
      return start;
    }
  }
  start.failure = "EGL has no OpenGL ES 1 or OpenGL context for a window";
  return start;
}

GlStart &glStart() {
  static GlStart start;
  return start;
}
std::thread &glStarter() {
  static std::thread starter;
  return starter;
}

// Joined before anything tears EGL or the connection down, whichever way
// the program ends (atexit's handlers run before the libraries' own).
void finishGlStart() {
  if (glStarter().joinable()) glStarter().join();
}

}  // namespace

void startGl() {
  glStarter() = std::thread([connection = toolkit().connection] {
    glStart() = startEgl(connection);
  });
  std::atexit(finishGlStart);
}

void createGlSurface() {
  Toolkit &t = toolkit();
  if (glStarter().joinable())
    finishGlStart();
  else
    glStart() = startEgl(t.connection);
  const GlStart &start = glStart();
  if (start.failure != nullptr) toolkitFailure(start.failure);
  t.eglDisplay = start.display;
  t.eglContext = start.context;
  t.eglWindow = wl_egl_window_create(t.surface, devicePixels(t.width),
                                     devicePixels(t.height));
  placeBuffer(t.surface, t.viewport, t.width, t.height);
  t.eglSurface = eglCreatePlatformWindowSurface(t.eglDisplay, start.config,
                                                t.eglWindow, nullptr);
  if (t.eglSurface == EGL_NO_SURFACE || !eglBindAPI(start.api) ||
      !eglMakeCurrent(t.eglDisplay, t.eglSurface, t.eglSurface, t.eglContext))
    toolkitFailure("EGL cannot make a window surface current");
  eglSwapInterval(t.eglDisplay, 0);
}

void resizeGlSurface() {
  Toolkit &t = toolkit();
  // Both take effect with the next swap's commit, together.
  wl_egl_window_resize(t.eglWindow, devicePixels(t.width),
                       devicePixels(t.height), 0, 0);
  placeBuffer(t.surface, t.viewport, t.width, t.height);
}

void swapAndPace() {
  Toolkit &t = toolkit();
  bool shown = false;
  wl_callback *frame = wl_surface_frame(t.surface);
  wl_proxy_set_queue(reinterpret_cast<wl_proxy *>(frame), t.frameQueue);
  wl_callback_add_listener(frame, &kFrameListener, &shown);
  eglSwapBuffers(t.eglDisplay, t.eglSurface);  // commits the surface
  waitForFrame(shown);
  if (!shown) wl_callback_destroy(frame);
}
