// SPDX-License-Identifier: MIT
// The Wayland toolkit's state and the jobs its files share: the GLUT calls
// the program makes (glut_calls.cpp) reach it here on Wayland. One window,
// one menu, as the program has.
#pragma once

#include <EGL/egl.h>
#include <wayland-client.h>

#include <chrono>
#include <string>
#include <vector>

struct xdg_wm_base;
struct xdg_surface;
struct xdg_toplevel;
struct xdg_popup;
struct zxdg_decoration_manager_v1;
struct xdg_activation_v1;
struct libdecor_frame;
struct wl_egl_window;
struct wp_viewport;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

struct MenuEntry {
  std::string label;
  int value;
};

// A point on the program's window, in its surface's (logical) units.
struct SurfacePoint {
  double x = 0, y = 0;
};

struct Toolkit {
  // What the program gave.
  void (*display)() = nullptr;
  void (*reshape)(int, int) = nullptr;
  void (*special)(int, int, int) = nullptr;
  void (*idle)() = nullptr;
  void (*menuChosen)(int) = nullptr;
  std::vector<MenuEntry> menuEntries;
  bool menuOnLeftButton = false;
  std::string title;

  // The compositor's globals (globals.cpp).
  wl_display *connection = nullptr;
  wl_compositor *compositor = nullptr;
  wl_shm *shm = nullptr;
  wl_seat *seat = nullptr;
  xdg_wm_base *shell = nullptr;
  zxdg_decoration_manager_v1 *decorations = nullptr;
  xdg_activation_v1 *activation = nullptr;  // nullptr: not offered

  // The window (window.cpp) and its GL surface (gl_surface.cpp).
  wl_surface *surface = nullptr;
  xdg_surface *shellSurface = nullptr;
  xdg_toplevel *toplevel = nullptr;
  wp_viewport *viewport = nullptr;  // scale.h; nullptr: an integer scale
  wl_egl_window *eglWindow = nullptr;
  EGLDisplay eglDisplay = EGL_NO_DISPLAY;
  EGLContext eglContext = EGL_NO_CONTEXT;
  EGLSurface eglSurface = EGL_NO_SURFACE;
  int width = 300, height = 300;            // logical, as GLUT's default window
  int pendingWidth = 0, pendingHeight = 0;  // 0: the toolkit's choice
  bool pendingActive = false, pendingFullscreen = false;
  bool configured = false;
  bool mapped = false;         // its first frame committed
  bool active = false;         // xdg_toplevel's activated state
  int registryListening = -1;  // window_registry.h; -1: not registered
  bool needsReshape = true;
  bool redisplay = true;
  wl_event_queue *frameQueue = nullptr;
  // libdecor's frame (frame.cpp), which then owns the xdg_surface and
  // xdg_toplevel (shellSurface and toplevel stay null); nullptr: none.
  // Whether the window needs one is known at its first configure
  // (window.cpp); frameWanted: it does, and is to be made anew in one.
  libdecor_frame *frame = nullptr;
  bool frameUndecided = true, frameWanted = false;
  SurfacePoint contentAt;  // the surface's corner in the window's geometry

  // Input (pointer.cpp, keyboard.cpp, touch.cpp).
  wl_pointer *pointer = nullptr;
  wl_keyboard *keyboard = nullptr;
  wl_touch *touch = nullptr;
  wl_surface *pointerFocus = nullptr;
  SurfacePoint pointerAt;  // on the window, wherever the focus is
  xkb_context *xkb = nullptr;
  xkb_keymap *keymap = nullptr;
  xkb_state *keyState = nullptr;
  int repeatRate = 25, repeatDelay = 600;  // keys a second, ms
  uint32_t repeatingKey = 0;               // evdev code; 0: none
  std::chrono::steady_clock::time_point nextRepeat;

  // The open pop-up menu (popup_menu.cpp).
  wl_surface *menuSurface = nullptr;
  xdg_surface *menuShellSurface = nullptr;
  xdg_popup *menuPopup = nullptr;
  wp_viewport *menuViewport = nullptr;
  wl_buffer *menuBuffer = nullptr;
  SurfacePoint menuAt;                // its corner on the window
  int menuWidth = 0, menuHeight = 0;  // logical
  int menuHighlight = -1;
  SurfacePoint pressAt;  // the press that opened it
  bool menuButtonDown = false;
};

Toolkit &toolkit();

// Ends the program with a message: what the toolkit cannot go on without.
[[noreturn]] void toolkitFailure(const std::string &what);

// globals.cpp: binds what the toolkit uses, or fails naming what is missing.
void bindGlobals();
// window.cpp: the top-level window, mapped once configured.
void createWindow(const char *title);
// A configure's content size (0: the toolkit's choice) and active state.
void windowConfigured(int width, int height);
void noteWindowActive(bool active);
// frame.cpp: the window in libdecor's frame; false where it cannot be had.
bool createFramedWindow();
// The window's xdg_surface, the menu's parent: libdecor's or the toolkit's.
xdg_surface *windowShellSurface();
// gl_surface.cpp: EGL's start on a thread of its own, while the window is
// framed; then (EGL started here where it was not) the context made
// current on a window surface on `surface` once it is configured.
void startGl();
void createGlSurface();
void resizeGlSurface();
// Swaps and waits for the compositor's next frame, with a deadline.
void swapAndPace();
// seat.cpp: the seat's devices as they come and go.
void watchSeat();
void startKeyRepeat(uint32_t key);
void repeatKeys();    // due repeats, from the loop
int msUntilRepeat();  // -1: none due
void specialKey(uint32_t key);
// popup_menu.cpp: the program's menu.
void openMenu(uint32_t serial);
void closeMenu();
bool menuOpen();
void menuPointerMoved();
void menuButton(bool pressed);
// activation.cpp: single instance and launch feedback.
void registerWindow();              // once first configured
void activateWithLaunchersToken();  // once mapped
void answerForegroundRequests();    // when registryListening is readable
// main_loop.cpp
[[noreturn]] void runMainLoop();
