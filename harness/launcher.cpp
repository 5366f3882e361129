// SPDX-License-Identifier: MIT
#include "launcher.h"

#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstring>

#include "wait.h"
#include "xdg-activation-v1-client.h"
#include "xdg-shell-client.h"

namespace {

constexpr int kSize = 120;  // its window's side, in pixels

}  // namespace

// The connection, the window and what the listeners have noted so far. Events run inside dispatch
// or a roundtrip, on the caller's thread, so the flags change only there and need no lock. The
// methods send a request, then loop on dispatch until a flag, serial or token changes or the
// connection fails.
struct Launcher::State {
  wl_display *display = nullptr;
  wl_compositor *compositor = nullptr;
  wl_shm *shm = nullptr;
  wl_seat *seat = nullptr;
  xdg_wm_base *shell = nullptr;
  xdg_activation_v1 *activation = nullptr;
  wl_surface *surface = nullptr;
  xdg_surface *shellSurface = nullptr;
  xdg_toplevel *toplevel = nullptr;
  wl_keyboard *keyboard = nullptr;
  wl_buffer *buffer = nullptr;
  bool configured = false, focused = false;
  uint32_t keySerial = 0;
  std::string token;

  // Runs what the compositor sent within a short while: false once the
  // connection has failed.
  bool dispatch(int milliseconds) {
    // Preparing fails while events are still queued, so those run first; otherwise the poll could
    // wait for news that has already been read.
    while (wl_display_prepare_read(display) != 0)
      wl_display_dispatch_pending(display);
    // Requests are only buffered until here: unsent, they would get no answer and the poll would
    // run out its time.
    wl_display_flush(display);
    pollfd readable{wl_display_get_fd(display), POLLIN, 0};
    if (poll(&readable, 1, milliseconds) > 0)
      wl_display_read_events(display);
    else
      wl_display_cancel_read(display);
    wl_display_dispatch_pending(display);
    return wl_display_get_error(display) == 0;
  }

  // A plain grey picture, from a file in memory.
  wl_buffer *picture() {
    // Four bytes a pixel: 120 * 4 = 480 a row, and 480 * 120 = 57600 in all.
    const int stride = kSize * 4, size = stride * kSize;
    const int file = memfd_create("launcher", MFD_CLOEXEC);
    if (file < 0 || ftruncate(file, size) != 0) return nullptr;
    void *pixels = mmap(nullptr, size_t(size), PROT_WRITE, MAP_SHARED, file, 0);
    if (pixels != MAP_FAILED) {
      std::memset(pixels, 0x80, size_t(size));
      munmap(pixels, size_t(size));
    }
    wl_shm_pool *pool = wl_shm_create_pool(shm, file, size);
    // libwayland keeps its own duplicate of the descriptor for the request still to be sent, so
    // this one can go.
    close(file);
    wl_buffer *made = wl_shm_pool_create_buffer(pool, 0, kSize, kSize, stride,
                                                WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    return made;
  }
};

namespace {

using State = Launcher::State;

void global(void *data, wl_registry *registry, uint32_t name,
            const char *interface, uint32_t version) {
  auto *s = static_cast<State *>(data);
  // Takes the lower of the two versions: a seat offered at 8 is bound at 5, so no event arrives
  // that the keyboard listener below has no entry for.
  const auto bind = [&](const wl_interface &of, uint32_t highest) {
    return wl_registry_bind(registry, name, &of, std::min(version, highest));
  };
  if (std::strcmp(interface, wl_compositor_interface.name) == 0)
    s->compositor =
        static_cast<wl_compositor *>(bind(wl_compositor_interface, 4));
  else if (std::strcmp(interface, wl_shm_interface.name) == 0)
    s->shm = static_cast<wl_shm *>(bind(wl_shm_interface, 1));
  else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !s->seat)
    s->seat = static_cast<wl_seat *>(bind(wl_seat_interface, 5));
  else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0)
    s->shell = static_cast<xdg_wm_base *>(bind(xdg_wm_base_interface, 1));
  else if (std::strcmp(interface, xdg_activation_v1_interface.name) == 0)
    s->activation =
        static_cast<xdg_activation_v1 *>(bind(xdg_activation_v1_interface, 1));
}
void globalRemoved(void *, wl_registry *, uint32_t) {}
const wl_registry_listener kRegistry = {global, globalRemoved};

void ping(void *, xdg_wm_base *shell, uint32_t serial) {
  xdg_wm_base_pong(shell, serial);
}
const xdg_wm_base_listener kShell = {ping};

// A buffer may be attached only after the first configure, so the picture goes on here and not in
// the constructor. Each configure is acknowledged before the commit that answers it; later ones
// commit without a new buffer, and the picture stays.
void configure(void *data, xdg_surface *surface, uint32_t serial) {
  auto *s = static_cast<State *>(data);
  xdg_surface_ack_configure(surface, serial);
  if (!s->configured) {
    wl_surface_attach(s->surface, s->buffer, 0, 0);
    wl_surface_damage(s->surface, 0, 0, kSize, kSize);
  }
  wl_surface_commit(s->surface);
  s->configured = true;
}
const xdg_surface_listener kShellSurface = {configure};

void toplevelConfigure(void *, xdg_toplevel *, int32_t, int32_t, wl_array *) {}
void toplevelClose(void *, xdg_toplevel *) {}
void bounds(void *, xdg_toplevel *, int32_t, int32_t) {}
void capabilities(void *, xdg_toplevel *, wl_array *) {}
const xdg_toplevel_listener kToplevel = {toplevelConfigure, toplevelClose,
                                         bounds, capabilities};

// Each keymap comes with a descriptor the client owns; unclosed, it would leak. The map itself is
// not needed, as no key is decoded.
void keymap(void *, wl_keyboard *, uint32_t, int32_t file, uint32_t) {
  close(file);
}
void enter(void *data, wl_keyboard *, uint32_t, wl_surface *, wl_array *) {
  static_cast<State *>(data)->focused = true;
}
void leave(void *data, wl_keyboard *, uint32_t, wl_surface *) {
  static_cast<State *>(data)->focused = false;
}
void key(void *data, wl_keyboard *, uint32_t serial, uint32_t, uint32_t,
         uint32_t state) {
  // The press's last event, its release: mutter honoured only the serial
  // of the latest input event here (after a modifier key's press comes a
  // modifiers event with a serial of its own, so the key is no modifier).
  if (state == WL_KEYBOARD_KEY_STATE_RELEASED)
    static_cast<State *>(data)->keySerial = serial;
}
void modifiers(void *, wl_keyboard *, uint32_t, uint32_t, uint32_t, uint32_t,
               uint32_t) {}
void repeat(void *, wl_keyboard *, int32_t, int32_t) {}
const wl_keyboard_listener kKeyboard = {keymap, enter,     leave,
                                        key,    modifiers, repeat};

// The text is copied because it is valid only during the call. The token object has no further use
// after this event, so it is destroyed here and not in tokenForAKeyPress.
void done(void *data, xdg_activation_token_v1 *token, const char *text) {
  static_cast<State *>(data)->token = text;
  xdg_activation_token_v1_destroy(token);
}
const xdg_activation_token_v1_listener kToken = {done};

}  // namespace

Launcher::Launcher(const std::string &socket) : state_(new State) {
  State &s = *state_;
  s.display = wl_display_connect(socket.c_str());
  if (s.display == nullptr) return;
  wl_registry_add_listener(wl_display_get_registry(s.display), &kRegistry, &s);
  // The globals are bound before this returns, so a missing one is known on the next line. A
  // missing activation does not stop the window; it only makes ready() false.
  wl_display_roundtrip(s.display);
  if (!s.compositor || !s.shm || !s.seat || !s.shell) return;
  xdg_wm_base_add_listener(s.shell, &kShell, &s);
  s.keyboard = wl_seat_get_keyboard(s.seat);
  wl_keyboard_add_listener(s.keyboard, &kKeyboard, &s);
  s.buffer = s.picture();
  s.surface = wl_compositor_create_surface(s.compositor);
  s.shellSurface = xdg_wm_base_get_xdg_surface(s.shell, s.surface);
  xdg_surface_add_listener(s.shellSurface, &kShellSurface, &s);
  s.toplevel = xdg_surface_get_toplevel(s.shellSurface);
  xdg_toplevel_add_listener(s.toplevel, &kToplevel, &s);
  xdg_toplevel_set_title(s.toplevel, "launcher");
  // With its role set and no buffer, this commit asks for the first configure; the wait below ends
  // when configure() has answered it, or the connection fails.
  wl_surface_commit(s.surface);
  waitUntil([&] { return !s.dispatch(10) || s.configured; });
  // Its picture out, and the window shown, before another one comes.
  wl_display_roundtrip(s.display);
}

Launcher::~Launcher() {
  if (state_->display != nullptr) wl_display_disconnect(state_->display);
}

// The configured flag is tested first: it is still false where the constructor gave up, so a null
// display never reaches the error check.
bool Launcher::ready() const {
  return state_->configured && state_->activation != nullptr &&
         wl_display_get_error(state_->display) == 0;
}

std::string Launcher::tokenForAKeyPress(WaylandScreen &screen) {
  State &s = *state_;
  if (!ready()) return "";
  // 0 stands for no release yet, so an earlier call's serial cannot end the wait.
  s.keySerial = 0;
  // One press at a time, until one reaches it; then whatever else came.
  if (!waitUntil([&] {
        // Without the focus the key would go to another window. The press is repeated when no
        // release has come in time.
        if (s.focused) screen.pressKey("Return");
        waitUntil([&] { return !s.dispatch(10) || s.keySerial != 0; }, 500ms);
        return s.keySerial != 0 || wl_display_get_error(s.display) != 0;
      }) ||
      s.keySerial == 0 || wl_display_roundtrip(s.display) < 0)
    return "";
  s.token.clear();
  xdg_activation_token_v1 *token =
      xdg_activation_v1_get_activation_token(s.activation);
  xdg_activation_token_v1_add_listener(token, &kToken, &s);
  xdg_activation_token_v1_set_serial(token, s.keySerial, s.seat);
  xdg_activation_token_v1_set_surface(token, s.surface);
  xdg_activation_token_v1_commit(token);
  waitUntil([&] { return !s.dispatch(10) || !s.token.empty(); });
  return s.token;
}

bool Launcher::activatedWith(const std::string &token) {
  State &s = *state_;
  if (!ready()) return false;
  // What the compositor has said so far first: whether it has the focus
  // now, before it asks.
  wl_display_roundtrip(s.display);
  if (s.focused) return true;
  xdg_activation_v1_activate(s.activation, token.c_str(), s.surface);
  return hasFocus();
}

bool Launcher::hasFocus() {
  State &s = *state_;
  // The wait also ends when the connection fails, hence the second look at the focus. The dispatch
  // comes first in each try, so events already sent count.
  return waitUntil([&] { return !s.dispatch(10) || s.focused; }, 1s) &&
         s.focused;
}

bool Launcher::losesFocus() {
  State &s = *state_;
  // After a failed connection the flag keeps its last value, so a window that had the focus gives
  // false.
  return waitUntil([&] { return !s.dispatch(10) || !s.focused; }) && !s.focused;
}
