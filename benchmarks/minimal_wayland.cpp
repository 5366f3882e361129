// SPDX-License-Identifier: MIT
// The shortest path to the program's picture as a native Wayland client,
// against which the program on its Wayland toolkit is measured: an
// xdg-shell toplevel with the program's title and application ID, EGL on
// a wl_egl_window (an OpenGL ES-CM 1.1 context where Mesa has one, else a
// desktop one, as the toolkit chooses), the same GL calls with their
// arguments precomputed, and frames paced as the toolkit paces them: swap
// interval 0, then the compositor's frame callback, with a deadline. No
// seat, menu, decorations or single-instance lookup; the buffer scale is
// 1, as on the compositor the benchmarks start.
//
// Built a second time as the minimal framed program
// (MINIMAL_WAYLAND_FRAMED): the same, its toplevel in libdecor's frame
// with the title and a close button, as a minimal program that has a
// title bar must draw one itself where the compositor draws none.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <poll.h>
#include <wayland-client.h>
#include <wayland-egl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "replay.h"
#include "xdg-shell-client-protocol.h"
#ifdef MINIMAL_WAYLAND_FRAMED
#include <libdecor.h>
#endif

namespace {

// As the toolkit's: GLUT's default window, and a hidden window's pace.
constexpr int kDefaultSize = 300;
constexpr std::chrono::milliseconds kFrameDeadline{100};

[[noreturn]] void fail(const char *what) {
  std::fprintf(stderr, "minimal_wayland: %s\n", what);
  std::exit(1);
}

struct Window {
  wl_display *connection = nullptr;
  wl_compositor *compositor = nullptr;
  xdg_wm_base *shell = nullptr;
  wl_surface *surface = nullptr;
  wl_egl_window *eglWindow = nullptr;
  EGLDisplay eglDisplay = EGL_NO_DISPLAY;
  EGLSurface eglSurface = EGL_NO_SURFACE;
  int width = kDefaultSize, height = kDefaultSize;
  int pendingWidth = 0, pendingHeight = 0;
  bool configured = false, resized = true;
} window;

void ping(void *, xdg_wm_base *shell, uint32_t serial) {
  xdg_wm_base_pong(shell, serial);
}
const xdg_wm_base_listener kShellListener = {ping};

void global(void *, wl_registry *registry, uint32_t name, const char *interface,
            uint32_t) {
  if (std::strcmp(interface, wl_compositor_interface.name) == 0)
    window.compositor = static_cast<wl_compositor *>(
        wl_registry_bind(registry, name, &wl_compositor_interface, 1));
  if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
    window.shell = static_cast<xdg_wm_base *>(
        wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
    xdg_wm_base_add_listener(window.shell, &kShellListener, nullptr);
  }
}
void globalRemoved(void *, wl_registry *, uint32_t) {}
const wl_registry_listener kRegistryListener = {global, globalRemoved};

// A configure's size; 0: the program's own.
void configured(int width, int height) {
  if (width <= 0) width = window.width;
  if (height <= 0) height = window.height;
  window.resized |= width != window.width || height != window.height;
  window.width = width;
  window.height = height;
  window.configured = true;
}

#ifdef MINIMAL_WAYLAND_FRAMED

void frameFailed(libdecor *, libdecor_error, const char *message) {
  fail(message);
}
libdecor_interface kContextListener = [] {
  libdecor_interface listener{};
  listener.error = frameFailed;
  return listener;
}();

void frameConfigured(libdecor_frame *frame,
                     libdecor_configuration *configuration, void *) {
  int width = 0, height = 0;
  if (!libdecor_configuration_get_content_size(configuration, frame, &width,
                                               &height))
    width = window.width, height = window.height;
  libdecor_state *content = libdecor_state_new(width, height);
  libdecor_frame_commit(frame, content, configuration);  // acks it
  libdecor_state_free(content);
  configured(width, height);
}
void frameClosed(libdecor_frame *, void *) { std::exit(0); }
// Every frame is committed anyway, the frame's parts with it.
void frameCommitAsked(libdecor_frame *, void *) {}
void popupDismissed(libdecor_frame *, const char *, void *) {}
libdecor_frame_interface kDecorListener = [] {
  libdecor_frame_interface listener{};
  listener.configure = frameConfigured;
  listener.close = frameClosed;
  listener.commit = frameCommitAsked;
  listener.dismiss_popup = popupDismissed;
  return listener;
}();

void createToplevel() {
  libdecor *context = libdecor_new(window.connection, &kContextListener);
  libdecor_frame *frame = context == nullptr
                              ? nullptr
                              : libdecor_decorate(context, window.surface,
                                                  &kDecorListener, nullptr);
  if (frame == nullptr) fail("no libdecor frame");
  libdecor_frame_set_title(frame, "15 - Lighting");
  libdecor_frame_set_app_id(frame, LIGHTING_APPLICATION_ID);
  libdecor_frame_map(frame);  // commits the surface: asks for a configure
}

#else

void surfaceConfigured(void *, xdg_surface *shellSurface, uint32_t serial) {
  xdg_surface_ack_configure(shellSurface, serial);
  configured(window.pendingWidth, window.pendingHeight);
}
const xdg_surface_listener kSurfaceListener = {surfaceConfigured};

void toplevelConfigured(void *, xdg_toplevel *, int32_t width, int32_t height,
                        wl_array *) {
  window.pendingWidth = width;
  window.pendingHeight = height;
}
void toplevelClosed(void *, xdg_toplevel *) { std::exit(0); }
const xdg_toplevel_listener kToplevelListener = [] {
  xdg_toplevel_listener listener{};
  listener.configure = toplevelConfigured;
  listener.close = toplevelClosed;
  return listener;
}();

void createToplevel() {
  xdg_surface *shellSurface =
      xdg_wm_base_get_xdg_surface(window.shell, window.surface);
  xdg_surface_add_listener(shellSurface, &kSurfaceListener, nullptr);
  xdg_toplevel *toplevel = xdg_surface_get_toplevel(shellSurface);
  xdg_toplevel_add_listener(toplevel, &kToplevelListener, nullptr);
  xdg_toplevel_set_title(toplevel, "15 - Lighting");
  xdg_toplevel_set_app_id(toplevel, LIGHTING_APPLICATION_ID);
  wl_surface_commit(window.surface);  // no buffer yet: asks for a configure
}

#endif

// A config of exactly 8 bits a colour with a depth buffer, as the toolkit
// takes.
EGLConfig chooseConfig(EGLint renderable) {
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
  if (!eglChooseConfig(window.eglDisplay, wanted, configs, 64, &count))
    return nullptr;
  for (EGLint i = 0; i < count; ++i) {
    EGLint red, green, blue;
    eglGetConfigAttrib(window.eglDisplay, configs[i], EGL_RED_SIZE, &red);
    eglGetConfigAttrib(window.eglDisplay, configs[i], EGL_GREEN_SIZE, &green);
    eglGetConfigAttrib(window.eglDisplay, configs[i], EGL_BLUE_SIZE, &blue);
    if (red == 8 && green == 8 && blue == 8) return configs[i];
  }
  return nullptr;
}

void createGlSurface() {
  window.eglDisplay = eglGetPlatformDisplay(EGL_PLATFORM_WAYLAND_KHR,
                                            window.connection, nullptr);
  if (window.eglDisplay == EGL_NO_DISPLAY ||
      !eglInitialize(window.eglDisplay, nullptr, nullptr))
    fail("no EGL on this compositor");
  EGLConfig config = nullptr;
  EGLContext context = EGL_NO_CONTEXT;
  const EGLint versioned[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
  if (eglBindAPI(EGL_OPENGL_ES_API) &&
      (config = chooseConfig(EGL_OPENGL_ES_BIT)) != nullptr)
    context =
        eglCreateContext(window.eglDisplay, config, EGL_NO_CONTEXT, versioned);
  if (context == EGL_NO_CONTEXT && eglBindAPI(EGL_OPENGL_API) &&
      (config = chooseConfig(EGL_OPENGL_BIT)) != nullptr)
    context =
        eglCreateContext(window.eglDisplay, config, EGL_NO_CONTEXT, nullptr);
  if (context == EGL_NO_CONTEXT) fail("no OpenGL ES 1 or OpenGL context");
  window.eglWindow =
      wl_egl_window_create(window.surface, window.width, window.height);
  window.eglSurface = eglCreatePlatformWindowSurface(window.eglDisplay, config,
                                                     window.eglWindow, nullptr);
  if (window.eglSurface == EGL_NO_SURFACE ||
      !eglMakeCurrent(window.eglDisplay, window.eglSurface, window.eglSurface,
                      context))
    fail("no window surface");
  eglSwapInterval(window.eglDisplay, 0);
}

void createWindow() {
  wl_registry *registry = wl_display_get_registry(window.connection);
  wl_registry_add_listener(registry, &kRegistryListener, nullptr);
  wl_display_roundtrip(window.connection);
  if (window.compositor == nullptr || window.shell == nullptr)
    fail("the compositor has no wl_compositor or xdg_wm_base");
  window.surface = wl_compositor_create_surface(window.compositor);
  createToplevel();
  while (!window.configured)
    if (wl_display_dispatch(window.connection) < 0) fail("connection lost");
  // Made at the size configured: Mesa's software path sizes its first
  // buffer when the surface is made, and a fullscreen window's first
  // buffer may not be larger than the output.
  createGlSurface();
}

void frameDone(void *data, wl_callback *callback, uint32_t) {
  *static_cast<bool *>(data) = true;
  wl_callback_destroy(callback);
}
const wl_callback_listener kFrameListener = {frameDone};

// Reads and dispatches events until `done` or the deadline.
void waitForFrame(const bool &done) {
  wl_display *connection = window.connection;
  const auto deadline = std::chrono::steady_clock::now() + kFrameDeadline;
  while (!done) {
    while (wl_display_prepare_read(connection) != 0)
      wl_display_dispatch_pending(connection);
    if (done) {
      wl_display_cancel_read(connection);
      return;
    }
    wl_display_flush(connection);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd readable{wl_display_get_fd(connection), POLLIN, 0};
    if (left.count() <= 0 ||
        poll(&readable, 1, static_cast<int>(left.count())) <= 0) {
      wl_display_cancel_read(connection);
      return;
    }
    if (wl_display_read_events(connection) < 0) fail("connection lost");
    wl_display_dispatch_pending(connection);
  }
}

}  // namespace

// The toolkit call that ends a frame: the swap, then the wait for the
// compositor's frame. Defined here, with no toolkit linked, because the
// program's display refers to it (in the library the replay takes the
// cube's vertices from); the frames here end with it too.
extern "C" void glutSwapBuffers() {
  bool shown = false;
  wl_callback *frame = wl_surface_frame(window.surface);
  wl_callback_add_listener(frame, &kFrameListener, &shown);
  eglSwapBuffers(window.eglDisplay, window.eglSurface);  // commits
  waitForFrame(shown);
  if (!shown) wl_callback_destroy(frame);
}

int main() {
  window.connection = wl_display_connect(nullptr);
  if (window.connection == nullptr) fail("no Wayland compositor");
  createWindow();
  replay::initScene();
  GLfloat rotX = 0.0f, rotY = 0.0f;
  for (;;) {
    if (wl_display_dispatch_pending(window.connection) < 0)
      fail("connection lost");
    if (window.resized) {
      window.resized = false;
      wl_egl_window_resize(window.eglWindow, window.width, window.height, 0, 0);
      replay::reshape(window.width, window.height);
    }
    replay::frame(rotX, rotY);
    glutSwapBuffers();
    rotX += 2.0f;
    rotY += 3.0f;
  }
}
