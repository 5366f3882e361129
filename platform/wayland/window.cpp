// SPDX-License-Identifier: MIT
// The program's top-level window: an xdg_toplevel titled as the program
// asks, with the application ID the desktop entry is named by, decorated
// by the compositor where it offers to, else framed by libdecor
// (frame.cpp). Its size comes with each configure; closing it ends the
// program with status 0, as on X11.
//
// libdecor, its plugin with cairo and Pango, and the plugin's start (a
// blurred shadow) cost a good part of a start, and a window shown
// fullscreen (a kiosk's) shows no frame: the window is made unframed
// first, and made anew in libdecor's frame only where its first
// configure, unacknowledged, finds the compositor decorating nothing and
// the window not fullscreen. A window first shown fullscreen stays
// unframed.
#include <cstdlib>
#include <cstring>

#include "scale.h"
#include "toolkit.h"
#include "window_registry.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

void windowConfigured(int width, int height) {
  Toolkit &t = toolkit();
  if (width <= 0) width = t.width;
  if (height <= 0) height = t.height;
  if (!t.configured || width != t.width || height != t.height) {
    t.width = width;
    t.height = height;
    t.needsReshape = true;
  }
  t.redisplay = true;  // every configure needs a new frame committed
  if (!t.configured) {
    t.configured = true;
    registerWindow();
  }
}

void noteWindowActive(bool active) {
  Toolkit &t = toolkit();
  if (active && !t.active) noteToolkitWindowActive();  // found first now
  t.active = active;
}

namespace {

void surfaceConfigured(void *, xdg_surface *shellSurface, uint32_t serial) {
  Toolkit &t = toolkit();
  if (t.frameUndecided) {
    t.frameUndecided = false;
    t.frameWanted = t.decorations == nullptr && !t.pendingFullscreen;
    if (t.frameWanted) return;  // createWindow makes it anew, framed
  }
  xdg_surface_ack_configure(shellSurface, serial);
  noteWindowActive(t.pendingActive);
  windowConfigured(t.pendingWidth, t.pendingHeight);
}
const xdg_surface_listener kSurfaceListener = {surfaceConfigured};

void toplevelConfigured(void *, xdg_toplevel *, int32_t width, int32_t height,
                        wl_array *states) {
  Toolkit &t = toolkit();
  t.pendingWidth = width;
  t.pendingHeight = height;
  t.pendingActive = t.pendingFullscreen = false;
  for (size_t at = 0; at + sizeof(uint32_t) <= states->size;
       at += sizeof(uint32_t)) {
    uint32_t state;
    std::memcpy(&state, static_cast<char *>(states->data) + at, sizeof state);
    t.pendingActive |= state == XDG_TOPLEVEL_STATE_ACTIVATED;
    t.pendingFullscreen |= state == XDG_TOPLEVEL_STATE_FULLSCREEN;
  }
}

void toplevelClosed(void *, xdg_toplevel *) { std::exit(0); }

// Bound at version 2 (globals.cpp): no later event comes. Filled member by
// member: wayland-protocols' later versions add members.
const xdg_toplevel_listener kToplevelListener = [] {
  xdg_toplevel_listener listener{};
  listener.configure = toplevelConfigured;
  listener.close = toplevelClosed;
  return listener;
}();

// The toolkit's own toplevel, decorated by the compositor where it can.
void createToplevel() {
  Toolkit &t = toolkit();
  t.shellSurface = xdg_wm_base_get_xdg_surface(t.shell, t.surface);
  xdg_surface_add_listener(t.shellSurface, &kSurfaceListener, nullptr);
  t.toplevel = xdg_surface_get_toplevel(t.shellSurface);
  xdg_toplevel_add_listener(t.toplevel, &kToplevelListener, nullptr);
  xdg_toplevel_set_title(t.toplevel, t.title.c_str());
  xdg_toplevel_set_app_id(t.toplevel, LIGHTING_APPLICATION_ID);
  if (t.decorations != nullptr) {
    zxdg_toplevel_decoration_v1 *decoration =
        zxdg_decoration_manager_v1_get_toplevel_decoration(t.decorations,
                                                           t.toplevel);
    zxdg_toplevel_decoration_v1_set_mode(
        decoration, ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
  }
  wl_surface_commit(t.surface);  // no buffer yet: asks for a configure
}

// Until the window is configured, or is to be made anew in a frame.
void waitForConfigure() {
  Toolkit &t = toolkit();
  while (!t.configured && !t.frameWanted)
    if (wl_display_dispatch(t.connection) < 0)
      toolkitFailure("the Wayland compositor closed the connection");
}

}  // namespace

void createWindow(const char *title) {
  Toolkit &t = toolkit();
  t.title = title;
  t.surface = wl_compositor_create_surface(t.compositor);
  wl_surface_add_listener(t.surface, &windowSurfaceListener(), nullptr);
  followWindowScale(t.surface);
  t.viewport = viewportFor(t.surface);
  createToplevel();
  waitForConfigure();
  if (t.frameWanted) {
    startGl();  // meanwhile
    xdg_toplevel_destroy(t.toplevel);
    xdg_surface_destroy(t.shellSurface);
    t.toplevel = nullptr;
    t.shellSurface = nullptr;
    t.frameWanted = false;
    if (!createFramedWindow()) createToplevel();
    waitForConfigure();
  }
  // Made at the size configured: Mesa's software path keeps a window's
  // first size for its first frames, and a kiosk shell ends a client whose
  // buffer is larger than the output.
  createGlSurface();
}
