// SPDX-License-Identifier: MIT
#include "output_refresh.h"

#include <wayland-client.h>

#include <cstring>

namespace {

struct Output {
  wl_output *output = nullptr;
  int milliHz = 0;
};

void global(void *data, wl_registry *registry, uint32_t name,
            const char *interface, uint32_t) {
  auto *found = static_cast<Output *>(data);
  if (std::strcmp(interface, wl_output_interface.name) == 0 && !found->output)
    found->output = static_cast<wl_output *>(
        wl_registry_bind(registry, name, &wl_output_interface, 1));
}
void globalRemoved(void *, wl_registry *, uint32_t) {}
const wl_registry_listener kRegistryListener = {global, globalRemoved};

void geometry(void *, wl_output *, int32_t, int32_t, int32_t, int32_t, int32_t,
              const char *, const char *, int32_t) {}
void mode(void *data, wl_output *, uint32_t flags, int32_t, int32_t,
          int32_t refresh) {
  if (flags & WL_OUTPUT_MODE_CURRENT)
    static_cast<Output *>(data)->milliHz = refresh;
}
const wl_output_listener kOutputListener = [] {
  wl_output_listener listener{};  // version 1: its geometry and modes
  listener.geometry = geometry;
  listener.mode = mode;
  return listener;
}();

}  // namespace

double outputRefreshHz(const std::string &socket) {
  wl_display *display = wl_display_connect(socket.c_str());
  if (display == nullptr) return 0;
  Output found;
  wl_registry *registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, &found);
  wl_display_roundtrip(display);
  if (found.output != nullptr) {
    wl_output_add_listener(found.output, &kOutputListener, &found);
    wl_display_roundtrip(display);  // its geometry and modes
    wl_output_destroy(found.output);
  }
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return found.milliHz / 1000.0;
}
