// SPDX-License-Identifier: MIT
#include "output_refresh.h"

#include <wayland-client.h>

#include <algorithm>
#include <cstring>

namespace {

// What the listeners gather about one output; 0 means not told. firstOutput opens a connection,
// lets global bind the output in a first roundtrip and the output's events fill the numbers in a
// second, then closes everything again. The pointer is destroyed by the time the struct is
// returned, so only the numbers are of use to a caller.
struct Output {
  wl_output *output = nullptr;
  int milliHz = 0;
  int scale = 0;
};

void global(void *data, wl_registry *registry, uint32_t name,
            const char *interface, uint32_t version) {
  auto *found = static_cast<Output *>(data);
  if (std::strcmp(interface, wl_output_interface.name) == 0 && !found->output)
    found->output = static_cast<wl_output *>(wl_registry_bind(
        registry, name, &wl_output_interface, std::min(version, 2u)));
}
void globalRemoved(void *, wl_registry *, uint32_t) {}
const wl_registry_listener kRegistryListener = {global, globalRemoved};

void geometry(void *, wl_output *, int32_t, int32_t, int32_t, int32_t, int32_t,
              const char *, const char *, int32_t) {}
void mode(void *data, wl_output *, uint32_t flags, int32_t, int32_t,
          int32_t refresh) {
  // An output may list several modes; only the current one's rate counts.
  if (flags & WL_OUTPUT_MODE_CURRENT)
    static_cast<Output *>(data)->milliHz = refresh;
}
void done(void *, wl_output *) {}
void scale(void *data, wl_output *, int32_t factor) {
  static_cast<Output *>(data)->scale = factor;
}
// Filled by name, so that members a newer wayland-client.h adds stay null; they are not called,
// since the output is bound at version 2 at most.
const wl_output_listener kOutputListener = [] {
  wl_output_listener listener{};  // up to version 2: and its scale
  listener.geometry = geometry;
  listener.mode = mode;
  listener.done = done;
  listener.scale = scale;
  return listener;
}();

Output firstOutput(const std::string &socket) {
  Output found;
  wl_display *display = wl_display_connect(socket.c_str());
  if (display == nullptr) return found;
  wl_registry *registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, &found);
  wl_display_roundtrip(display);
  if (found.output != nullptr) {
    wl_output_add_listener(found.output, &kOutputListener, &found);
    wl_display_roundtrip(display);  // its geometry, modes and scale
    // A version 1 output says no scale: it has the whole pixels.
    if (found.scale == 0) found.scale = 1;
    wl_output_destroy(found.output);
  }
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return found;
}

}  // namespace

double outputRefreshHz(const std::string &socket) {
  // Each call connects anew. 59940 millihertz gives 59.94; a whole-number division would give 59.
  return firstOutput(socket).milliHz / 1000.0;
}

int outputScale(const std::string &socket) { return firstOutput(socket).scale; }
