// SPDX-License-Identifier: MIT
// The compositor's globals the toolkit binds: the compositor, shared
// memory (the menu's pixels), the first seat, the xdg shell and, where
// offered, server-side decorations and activation; the scale's own
// (scale.cpp).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "backend_choice.h"
#include "scale.h"
#include "toolkit.h"
#include "xdg-activation-v1-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace {

// Binds at the lower of the two versions, since asking for more than is offered is a protocol
// error: a seat offered at 9 and wanted at 5 binds at 5, one offered at 3 binds at 3. The wanted
// version also caps which events can arrive, so raise it only together with the listeners.
template <typename Proxy>
Proxy *bind(wl_registry *registry, uint32_t name, const wl_interface &kind,
            uint32_t offered, uint32_t wanted) {
  return static_cast<Proxy *>(wl_registry_bind(
      registry, name, &kind, offered < wanted ? offered : wanted));
}

// The serial must go back unchanged; a compositor may treat a client that leaves pings unanswered
// as hung.
void ping(void *, xdg_wm_base *shell, uint32_t serial) {
  xdg_wm_base_pong(shell, serial);
}
const xdg_wm_base_listener kShellListener = {ping};

// Runs once per global during the roundtrip in bindGlobals, and again for one that appears later.
// An interface matched by no branch is left unbound.
void global(void *, wl_registry *registry, uint32_t name, const char *interface,
            uint32_t version) {
  Toolkit &t = toolkit();
  if (bindScaleGlobal(registry, name, interface, version)) return;
  if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
    t.compositor = bind<wl_compositor>(registry, name, wl_compositor_interface,
                                       version, compositorVersionWanted());
  } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
    t.shm = bind<wl_shm>(registry, name, wl_shm_interface, version, 1);
  } else if (std::strcmp(interface, wl_seat_interface.name) == 0 &&
             t.seat == nullptr) {
    // Devices taken from the seat inherit this version, which the pointer's listener (pointer.cpp)
    // relies on.
    t.seat = bind<wl_seat>(registry, name, wl_seat_interface, version, 5);
  } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
    t.shell =
        bind<xdg_wm_base>(registry, name, xdg_wm_base_interface, version, 2);
    xdg_wm_base_add_listener(t.shell, &kShellListener, nullptr);
  } else if (std::strcmp(interface,
                         zxdg_decoration_manager_v1_interface.name) == 0) {
    t.decorations = bind<zxdg_decoration_manager_v1>(
        registry, name, zxdg_decoration_manager_v1_interface, version, 1);
  } else if (std::strcmp(interface, xdg_activation_v1_interface.name) == 0) {
    t.activation = bind<xdg_activation_v1>(
        registry, name, xdg_activation_v1_interface, version, 1);
  }
}

void globalRemoved(void *, wl_registry *, uint32_t name) {
  forgetScaleGlobal(name);
}

const wl_registry_listener kRegistryListener = {global, globalRemoved};

}  // namespace

Toolkit &toolkit() {
  static Toolkit state;
  return state;
}

// Never returns, so callers need no path after it.
void toolkitFailure(const std::string &what) {
  std::fprintf(stderr, "lighting: %s\n", what.c_str());
  std::exit(1);
}

void bindGlobals() {
  Toolkit &t = toolkit();
  t.connection = waylandConnection();
  wl_registry *registry = wl_display_get_registry(t.connection);
  wl_registry_add_listener(registry, &kRegistryListener, nullptr);
  // The registry request precedes the roundtrip's sync, so once this returns every global
  // announced at the start has been through global().
  if (wl_display_roundtrip(t.connection) < 0)
    toolkitFailure("the Wayland compositor closed the connection");
  // Only these three are required; the seat, decorations and activation may stay null, so their
  // users have to check.
  if (t.compositor == nullptr || t.shell == nullptr || t.shm == nullptr)
    toolkitFailure(
        "the Wayland compositor offers no wl_compositor, wl_shm or "
        "xdg_wm_base");
  // Events of objects put on this queue are not dispatched by the main loop's
  // wl_display_dispatch_pending, which serves the default queue alone.
  t.frameQueue = wl_display_create_queue(t.connection);
  watchSeat();
}
