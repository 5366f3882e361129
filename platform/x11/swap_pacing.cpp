// SPDX-License-Identifier: MIT
#include "swap_pacing.h"

#include <xcb/randr.h>

#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/frame_pacing.h"
#include "x11_connection.h"

namespace {

// Works out how long a frame should last on the display that shows a window, and sleeps after a
// swap to keep that pace. waitForRefresh takes the rate from displayRefresh, which matches the
// window's centre against the active CRTCs and has refreshOf turn the chosen mode's timings into
// hertz. A failed query gives 0 instead of an error, and FramePacer::periodOf receives that 0 as
// it stands. The pacer and its period are static, so they are shared by all calls.
double refreshOf(const xcb_randr_mode_info_t &mode) {
  double lines = mode.vtotal;
  // A dot clock of 148500000 with 2200 by 1125 totals gives 60 Hz; interlacing leaves 562.5 lines
  // a field and so 120, a half line that an integer would lose.
  if (mode.mode_flags & XCB_RANDR_MODE_FLAG_DOUBLE_SCAN) lines *= 2;
  if (mode.mode_flags & XCB_RANDR_MODE_FLAG_INTERLACE) lines /= 2;
  const double dots = double(mode.htotal) * lines;
  return dots > 0 ? mode.dot_clock / dots : 0.0;
}

// The point on the root window at the middle of the window.
std::optional<std::pair<int, int>> middleOnRoot(xcb_connection_t *xcb,
                                                xcb_window_t root,
                                                xcb_window_t window) {
  const auto geometry =
      own(xcb_get_geometry_reply(xcb, xcb_get_geometry(xcb, window), nullptr));
  if (!geometry) return std::nullopt;
  // The geometry's own x and y are relative to the parent, which may be a window manager's frame,
  // so the centre is translated to root coordinates, the ones CRTCs use.
  const auto point = own(xcb_translate_coordinates_reply(
      xcb,
      xcb_translate_coordinates(xcb, window, root, geometry->width / 2,
                                geometry->height / 2),
      nullptr));
  if (!point) return std::nullopt;
  return std::pair<int, int>{point->dst_x, point->dst_y};
}

// In hertz; 0 where RandR reports none.
double displayRefresh(xcb_window_t window) {
  const Connection *x = connection();
  if (x == nullptr) return 0;
  xcb_connection_t *xcb = x->xcb;
  const xcb_query_extension_reply_t *randr =
      xcb_get_extension_data(xcb, &xcb_randr_id);
  if (randr == nullptr || !randr->present) return 0;
  const auto version = own(xcb_randr_query_version_reply(
      xcb, xcb_randr_query_version(xcb, 1, 3), nullptr));
  // The "current" resources request below exists only from RandR 1.3 on.
  if (!version || (version->major_version == 1 && version->minor_version < 3))
    return 0;
  const auto resources = own(xcb_randr_get_screen_resources_current_reply(
      xcb, xcb_randr_get_screen_resources_current(xcb, x->root), nullptr));
  if (!resources) return 0;
  const auto middle = middleOnRoot(xcb, x->root, window);

  const xcb_randr_crtc_t *crtcs =
      xcb_randr_get_screen_resources_current_crtcs(resources.get());
  const int crtcCount =
      xcb_randr_get_screen_resources_current_crtcs_length(resources.get());
  // All requests go out before the first reply is read, so the CRTCs share one round trip.
  std::vector<xcb_randr_get_crtc_info_cookie_t> asked;
  for (int i = 0; i < crtcCount; ++i)
    asked.push_back(
        xcb_randr_get_crtc_info(xcb, crtcs[i], resources->config_timestamp));
  const xcb_randr_mode_info_t *modes =
      xcb_randr_get_screen_resources_current_modes(resources.get());
  const int modeCount =
      xcb_randr_get_screen_resources_current_modes_length(resources.get());
  double first = 0, underWindow = 0;
  for (const auto cookie : asked) {
    const auto crtc = own(xcb_randr_get_crtc_info_reply(xcb, cookie, nullptr));
    // A CRTC without a mode is switched off.
    if (!crtc || crtc->mode == XCB_NONE) continue;
    double refresh = 0;
    for (int m = 0; m < modeCount; ++m)
      if (modes[m].id == crtc->mode) refresh = refreshOf(modes[m]);
    if (first == 0) first = refresh;
    // The far edges are exclusive: with 1920-wide CRTCs at x 0 and 1920, a centre at 1920 belongs
    // to the second alone.
    if (middle && underWindow == 0 && middle->first >= crtc->x &&
        middle->first < crtc->x + crtc->width && middle->second >= crtc->y &&
        middle->second < crtc->y + crtc->height)
      underWindow = refresh;
  }
  return underWindow > 0 ? underWindow : first;
}

}  // namespace

void waitForRefresh(XID window) {
  static const bool paced = FramePacer::wanted();
  if (!paced) return;
  static FramePacer pacer;
  // Initialised once, from the first window passed in; moving to another display later leaves the
  // period unchanged.
  static const FramePacer::Clock::duration period =
      FramePacer::periodOf(displayRefresh(window));
  if (const auto wake = pacer.afterSwap(FramePacer::Clock::now(), period))
    std::this_thread::sleep_until(*wake);
}
