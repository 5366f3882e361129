// SPDX-License-Identifier: MIT
// The window's frame where the compositor draws none (no xdg-decoration:
// mutter, weston): libdecor's, with the title and a close button, drawn
// by its plugin on surfaces of its own around the window's. libdecor
// then owns the xdg_surface and xdg_toplevel; its configures give the
// content's size (the frame's own parts left out), which is what the
// program draws and is reshaped to. Its objects are on the connection's
// main queue, so the toolkit's loop dispatches them with its own.
#include <libdecor.h>

#include <cstdlib>
#include <string>

#include "toolkit.h"

namespace {

void failed(libdecor *, libdecor_error, const char *message) {
  toolkitFailure(std::string("the window's frame failed: ") + message);
}

libdecor_interface kContextListener = [] {
  libdecor_interface listener{};
  listener.error = failed;
  return listener;
}();

// The content's size the last time it floated (neither maximized, nor
// fullscreen, nor tiled): a compositor that leaves the size to the client
// after a maximize (weston) gets it back. libdecor 0.1 does not keep it.
struct Size {
  int width, height;
};
Size &floatingSize() {
  static Size size{toolkit().width, toolkit().height};  // the first
  return size;
}

// libdecor (0.1 and 0.2) first draws the frame's shadow, a surface above the
// window's, with no input region: it takes every press on the content
// (which then opens no menu) until the frame is drawn again, on the
// compositor's next configure, and the window's next frame shows it (on
// weston's desktop shell, under load, a press on a window just shown met
// it). Drawn again at once, by a title changed and given back, the frame
// has its region from the window's first frame on.
void drawAgainOnce(libdecor_frame *frame) {
  static bool drawn = false;
  if (drawn) return;
  drawn = true;
  libdecor_frame_set_title(frame, "");
  libdecor_frame_set_title(frame, toolkit().title.c_str());
}

constexpr int kNotFloating =
    LIBDECOR_WINDOW_STATE_MAXIMIZED | LIBDECOR_WINDOW_STATE_FULLSCREEN |
    LIBDECOR_WINDOW_STATE_TILED_LEFT | LIBDECOR_WINDOW_STATE_TILED_RIGHT |
    LIBDECOR_WINDOW_STATE_TILED_TOP | LIBDECOR_WINDOW_STATE_TILED_BOTTOM;

void configured(libdecor_frame *frame, libdecor_configuration *configuration,
                void *) {
  Toolkit &t = toolkit();
  libdecor_window_state state = LIBDECOR_WINDOW_STATE_NONE;
  libdecor_configuration_get_window_state(configuration, &state);
  int width = 0, height = 0;
  if (!libdecor_configuration_get_content_size(configuration, frame, &width,
                                               &height))
    width = floatingSize().width, height = floatingSize().height;
  else if ((state & kNotFloating) == 0)
    floatingSize() = {width, height};
  noteWindowActive((state & LIBDECOR_WINDOW_STATE_ACTIVE) != 0);
  libdecor_state *content = libdecor_state_new(width, height);
  libdecor_frame_commit(frame, content, configuration);  // acks it
  libdecor_state_free(content);
  drawAgainOnce(frame);
  // Where the content's corner now is in the window (below the title
  // bar, or at its corner where the frame is hidden: fullscreen).
  int x = 0, y = 0;
  libdecor_frame_translate_coordinate(frame, 0, 0, &x, &y);
  t.contentAt = {static_cast<double>(x), static_cast<double>(y)};
  windowConfigured(width, height);
}

// Its close button, or the compositor's close: status 0, as on X11.
void closed(libdecor_frame *, void *) { std::exit(0); }

// The frame's parts are subsurfaces, shown with the window's next commit.
void commitAsked(libdecor_frame *, void *) { toolkit().redisplay = true; }

void dismissPopup(libdecor_frame *, const char *, void *) { closeMenu(); }

libdecor_frame_interface kFrameListener = [] {
  libdecor_frame_interface listener{};
  listener.configure = configured;
  listener.close = closed;
  listener.commit = commitAsked;
  listener.dismiss_popup = dismissPopup;
  return listener;
}();

}  // namespace

bool createFramedWindow() {
  Toolkit &t = toolkit();
  libdecor *context = libdecor_new(t.connection, &kContextListener);
  if (context == nullptr) return false;
  t.frame = libdecor_decorate(context, t.surface, &kFrameListener, nullptr);
  if (t.frame == nullptr) {
    libdecor_unref(context);
    return false;
  }
  libdecor_frame_set_title(t.frame, t.title.c_str());
  libdecor_frame_set_app_id(t.frame, LIGHTING_APPLICATION_ID);
  libdecor_frame_map(t.frame);  // commits the surface: asks for a configure
  return true;
}

xdg_surface *windowShellSurface() {
  Toolkit &t = toolkit();
  return t.frame != nullptr ? libdecor_frame_get_xdg_surface(t.frame)
                            : t.shellSurface;
}
