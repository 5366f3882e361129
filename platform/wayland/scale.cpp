// SPDX-License-Identifier: MIT
#include "scale.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fractional-scale-v1-client-protocol.h"
#include "toolkit.h"
#include "viewporter-client-protocol.h"

namespace {

// Works out how many device pixels a logical unit takes and tells the main loop when that changes.
// Events from the outputs, the surface and the fractional scale object each store what they say in
// one shared state and call update(), which picks the source that counts and sets needsReshape
// only if the result differs. The globals must be bound before followWindowScale(), which settles
// whether the fractional protocol is used; from then on viewportFor(), placeBuffer() and update()
// go by that choice. Sizes are converted from the one stored result, so the window and its menu
// agree.
constexpr int kUnit = 120;  // wp_fractional_scale_v1's denominator

struct Output {
  wl_output *output;
  // The registry's number for the global, the only thing forgetScaleGlobal() is given to find it
  // by.
  uint32_t name;
  // An output may announce several changes at once; holding the scale back until done applies them
  // together.
  int scale = 1, pending = 1;  // pending until its done event
};

struct ScaleState {
  wp_viewporter *viewporter = nullptr;
  wp_fractional_scale_manager_v1 *fractionalScales = nullptr;
  // Set by followWindowScale(); until then the integer rules apply even if both globals are bound.
  bool fractional = false;       // both of those offered: the window uses them
  int fractionalScale = 0;       // in 120ths; 0: none said yet
  int preferredBufferScale = 0;  // wl_surface v6's; 0: none said
  std::vector<Output> outputs;
  std::vector<wl_output *> entered;  // the window's surface is on them
  // The scale in force, which the conversions read: 120 is one pixel per unit, 240 is two.
  int in120ths = kUnit;
};

ScaleState &state() {
  static ScaleState scale;
  return scale;
}

// The largest scale of the outputs the surface is on; of all of them while
// it is on none (before it is first shown, or where the compositor says
// nothing): a first frame sharp on a single output, which is most.
int integerScale() {
  const ScaleState &s = state();
  // Once the compositor has named a scale for the surface, the outputs no longer count.
  if (s.preferredBufferScale > 0) return s.preferredBufferScale;
  int largest = 1;
  // With outputs of scale 1 and 2, a surface on the first alone gets 1, on both 2, and on none yet
  // 2.
  for (const Output &output : s.outputs)
    if (s.entered.empty() || std::find(s.entered.begin(), s.entered.end(),
                                       output.output) != s.entered.end())
      largest = std::max(largest, output.scale);
  return largest;
}

// A new scale resizes the window's buffer and reshapes (main_loop.cpp).
void update() {
  ScaleState &s = state();
  int scale = integerScale() * kUnit;
  // With the fractional protocol the integer sources are ignored, and the scale is 1 until the
  // compositor has named one.
  if (s.fractional) scale = s.fractionalScale > 0 ? s.fractionalScale : kUnit;
  // Many events leave the scale as it was, such as entering a second output of equal scale; they
  // must not cause a reshape.
  if (scale == s.in120ths) return;
  s.in120ths = scale;
  toolkit().needsReshape = true;
}

void preferredScale(void *, wp_fractional_scale_v1 *, uint32_t scale) {
  // Already in 120ths: 150 stands for 1.25.
  state().fractionalScale = static_cast<int>(scale);
  update();
}
const wp_fractional_scale_v1_listener kFractionalListener = {preferredScale};

void outputGeometry(void *, wl_output *, int32_t, int32_t, int32_t, int32_t,
                    int32_t, const char *, const char *, int32_t) {}
void outputMode(void *, wl_output *, uint32_t, int32_t, int32_t, int32_t) {}
void outputScale(void *data, wl_output *, int32_t factor) {
  // `data` is the wl_output itself, given when the listener was added. A pointer into the vector
  // would not do, as adding outputs can move its elements.
  for (Output &output : state().outputs)
    if (output.output == data) output.pending = std::max(1, factor);
}
void outputDone(void *data, wl_output *) {
  for (Output &output : state().outputs)
    if (output.output == data) output.scale = output.pending;
  // Run for any done, whatever changed; update() finds out whether the scale did.
  update();
}
// Bound at version 2 at most: no later event comes. Filled member by
// member: libwayland's later versions add members.
const wl_output_listener kOutputListener = [] {
  wl_output_listener listener{};
  listener.geometry = outputGeometry;
  listener.mode = outputMode;
  listener.done = outputDone;
  listener.scale = outputScale;
  return listener;
}();

void entered(void *, wl_surface *, wl_output *output) {
  state().entered.push_back(output);
  update();
}
void left(void *, wl_surface *, wl_output *output) {
  std::vector<wl_output *> &on = state().entered;
  on.erase(std::remove(on.begin(), on.end(), output), on.end());
  update();
}
#ifdef WL_SURFACE_PREFERRED_BUFFER_SCALE_SINCE_VERSION
void preferredBufferScale(void *, wl_surface *, int32_t factor) {
  // At least 1, because integerScale() reads 0 as "none said".
  state().preferredBufferScale = std::max(1, factor);
  update();
}
void preferredBufferTransform(void *, wl_surface *, uint32_t) {}
#endif
// Filled member by member: libwayland's later versions add members.
const wl_surface_listener kSurfaceListener = [] {
  wl_surface_listener listener{};
  listener.enter = entered;
  listener.leave = left;
#ifdef WL_SURFACE_PREFERRED_BUFFER_SCALE_SINCE_VERSION
  listener.preferred_buffer_scale = preferredBufferScale;
  listener.preferred_buffer_transform = preferredBufferTransform;
#endif
  return listener;
}();

}  // namespace

bool bindScaleGlobal(wl_registry *registry, uint32_t name,
                     const char *interface, uint32_t version) {
  ScaleState &s = state();
  if (std::strcmp(interface, wp_viewporter_interface.name) == 0) {
    s.viewporter = static_cast<wp_viewporter *>(
        wl_registry_bind(registry, name, &wp_viewporter_interface, 1));
  } else if (std::strcmp(interface,
                         wp_fractional_scale_manager_v1_interface.name) == 0) {
    s.fractionalScales =
        static_cast<wp_fractional_scale_manager_v1 *>(wl_registry_bind(
            registry, name, &wp_fractional_scale_manager_v1_interface, 1));
  } else if (std::strcmp(interface, wl_output_interface.name) == 0 &&
             version >= 2) {  // scale and done came with version 2
    auto *output = static_cast<wl_output *>(
        wl_registry_bind(registry, name, &wl_output_interface, 2));
    // Stored before the listener is added, so that its events find the entry to update.
    s.outputs.push_back({output, name});
    wl_output_add_listener(output, &kOutputListener, output);
  } else {
    return false;
  }
  return true;
}

void forgetScaleGlobal(uint32_t name) {
  ScaleState &s = state();
  for (auto output = s.outputs.begin(); output != s.outputs.end(); ++output)
    if (output->name == name) {
      // Taken off the surface's list while the pointer is still at hand; left there, it would keep
      // the list from being empty, and integerScale() would not fall back to the remaining
      // outputs.
      s.entered.erase(
          std::remove(s.entered.begin(), s.entered.end(), output->output),
          s.entered.end());
      wl_output_destroy(output->output);
      // Invalidates the iterator, hence the destroy before it and the return below instead of
      // going on with the loop.
      s.outputs.erase(output);
      update();
      return;
    }
}

uint32_t compositorVersionWanted() {
#ifdef WL_SURFACE_PREFERRED_BUFFER_SCALE_SINCE_VERSION
  // The same macro guards the handlers in kSurfaceListener, so the version asked for brings no
  // preferred scale event without a handler for it.
  return WL_SURFACE_PREFERRED_BUFFER_SCALE_SINCE_VERSION;
#else
  return 4;
#endif
}

void followWindowScale(wl_surface *surface) {
  ScaleState &s = state();
  // Both are needed: the manager tells the scale, and the viewport maps a buffer of that size onto
  // the logical one.
  s.fractional = s.fractionalScales != nullptr && s.viewporter != nullptr;
  if (!s.fractional) return;
  // To be asked for once per surface, as the protocol makes a second such object an error. The
  // scale in force is not recomputed here: 240 from an output of scale 2 stays until the next
  // event calls update().
  wp_fractional_scale_v1 *scale =
      wp_fractional_scale_manager_v1_get_fractional_scale(s.fractionalScales,
                                                          surface);
  wp_fractional_scale_v1_add_listener(scale, &kFractionalListener, nullptr);
}

const wl_surface_listener &windowSurfaceListener() { return kSurfaceListener; }

int scaleIn120ths() { return state().in120ths; }

int devicePixels(int logical) {
  // Adding half the unit before dividing rounds to the nearest for sizes from zero up: 3 units at
  // 180 give (540 + 60) / 120 = 5, for an exact 4.5.
  return (logical * state().in120ths + kUnit / 2) / kUnit;
}

double devicePixels(double logical) {
  // Not rounded, so a pointer position keeps its fraction: 3 units at 180 are 4.5.
  return logical * state().in120ths / kUnit;
}

void reportReshape(int width, int height, int logicalWidth, int logicalHeight) {
  // Read once, at the first call; setting the variable later has no effect.
  static const char *const wanted = std::getenv("LIGHTING_REPORT_SIZES");
  if (wanted == nullptr || wanted[0] == '\0') return;
  std::fprintf(stderr,
               "lighting: reshape %d x %d: window %d x %d at %d/120%s\n", width,
               height, logicalWidth, logicalHeight, state().in120ths,
               state().fractional ? ", a viewport" : "");
}

wp_viewport *viewportFor(wl_surface *surface) {
  const ScaleState &s = state();
  // Follows the choice made in followWindowScale(), so it must be called after it. A surface may
  // have only one viewport at a time.
  return s.fractional ? wp_viewporter_get_viewport(s.viewporter, surface)
                      : nullptr;
}

void placeBuffer(wl_surface *surface, wp_viewport *viewport, int width,
                 int height) {
  // The destination is in logical units, whatever the buffer's size. Without a viewport the scale
  // is a whole multiple of 120, so the division is exact: 240 gives 2.
  if (viewport != nullptr)
    wp_viewport_set_destination(viewport, width, height);
  else
    wl_surface_set_buffer_scale(surface, state().in120ths / kUnit);
}
