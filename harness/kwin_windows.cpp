// SPDX-License-Identifier: MIT
#include "kwin_windows.h"

#include <wayland-client.h>

#include <algorithm>
#include <cstring>
#include <list>

#include "plasma-window-management-client.h"

namespace {

// A window of kwin's, as the list describes it.
struct Window {
  org_kde_plasma_window *proxy = nullptr;
  std::string appId;
  uint32_t flags = 0;
  KwinWindows::Rect geometry;  // its frame's, on kwin's outputs
  bool described = false;      // its initial state all sent
};

}  // namespace

struct KwinWindows::State {
  wl_display *display = nullptr;
  org_kde_plasma_window_management *list = nullptr;
  uint32_t version = 0;
  std::list<Window> windows;  // where each one's listener data stays put

  void add(org_kde_plasma_window *proxy);

  // Everything kwin has sent until now, answered: false once the
  // connection has failed.
  bool update() {
    return display != nullptr && wl_display_roundtrip(display) >= 0 &&
           wl_display_roundtrip(display) >= 0;
  }

  template <typename Match>
  int countOf(const std::string &appId, Match match) {
    if (!update()) return 0;
    return int(std::count_if(
        windows.begin(), windows.end(), [&](const Window &window) {
          return window.described && window.appId == appId && match(window);
        }));
  }
};

namespace {

using State = KwinWindows::State;

// The events are told apart by their names, through a dispatcher of its
// own rather than a listener: a listener's table is fixed by the version
// of the XML it was built from, and the events of a later one (kwin 6's)
// would find an empty entry there.
int windowEvent(const void *, void *target, uint32_t, const wl_message *event,
                wl_argument *arguments) {
  auto *proxy = static_cast<org_kde_plasma_window *>(target);
  auto *window = static_cast<Window *>(
      wl_proxy_get_user_data(reinterpret_cast<wl_proxy *>(proxy)));
  const std::string name = event->name;
  if (name == "app_id_changed") {
    window->appId = arguments[0].s ? arguments[0].s : "";
  } else if (name == "state_changed") {
    window->flags = arguments[0].u;
  } else if (name == "geometry") {
    window->geometry = {arguments[0].i, arguments[1].i, int(arguments[2].u),
                        int(arguments[3].u)};
  } else if (name == "initial_state") {
    window->described = true;
  } else if (name == "unmapped") {
    // Gone from the list: no longer counted.
    window->described = false;
    org_kde_plasma_window_destroy(proxy);
    window->proxy = nullptr;
  }
  return 0;
}

// A new window, named by its number (before version 13) or by its uuid:
// kwin sends one of the two, by the version bound.
int listEvent(const void *, void *target, uint32_t, const wl_message *event,
              wl_argument *arguments) {
  auto *list = static_cast<org_kde_plasma_window_management *>(target);
  auto *s = static_cast<State *>(
      wl_proxy_get_user_data(reinterpret_cast<wl_proxy *>(list)));
  const std::string name = event->name;
  if (name == "window_with_uuid")
    s->add(org_kde_plasma_window_management_get_window_by_uuid(list,
                                                               arguments[1].s));
  else if (name == "window" &&
           s->version <
               ORG_KDE_PLASMA_WINDOW_MANAGEMENT_WINDOW_WITH_UUID_SINCE_VERSION)
    s->add(org_kde_plasma_window_management_get_window(list, arguments[0].u));
  return 0;
}

void global(void *data, wl_registry *registry, uint32_t name,
            const char *interface, uint32_t version) {
  auto *s = static_cast<State *>(data);
  if (std::strcmp(interface, org_kde_plasma_window_management_interface.name) ==
      0) {
    s->version = std::min<uint32_t>(
        version, uint32_t(org_kde_plasma_window_management_interface.version));
    s->list = static_cast<org_kde_plasma_window_management *>(wl_registry_bind(
        registry, name, &org_kde_plasma_window_management_interface,
        s->version));
    // Before the windows it names as it is bound come in.
    wl_proxy_add_dispatcher(reinterpret_cast<wl_proxy *>(s->list), listEvent,
                            nullptr, s);
  }
}
void globalRemoved(void *, wl_registry *, uint32_t) {}
const wl_registry_listener kRegistry = {global, globalRemoved};

}  // namespace

void KwinWindows::State::add(org_kde_plasma_window *proxy) {
  windows.push_back(Window{});
  windows.back().proxy = proxy;
  wl_proxy_add_dispatcher(reinterpret_cast<wl_proxy *>(proxy), windowEvent,
                          nullptr, &windows.back());
}

KwinWindows::KwinWindows(const std::string &socket) : state_(new State) {
  State &s = *state_;
  s.display = wl_display_connect(socket.c_str());
  if (s.display == nullptr) return;
  wl_registry_add_listener(wl_display_get_registry(s.display), &kRegistry, &s);
  s.update();
}

KwinWindows::~KwinWindows() {
  if (state_->display != nullptr) wl_display_disconnect(state_->display);
}

bool KwinWindows::ready() const {
  return state_->list != nullptr && wl_display_get_error(state_->display) == 0;
}

int KwinWindows::count(const std::string &appId) {
  return state_->countOf(appId, [](const Window &) { return true; });
}

bool KwinWindows::active(const std::string &appId) {
  return state_->countOf(appId, [](const Window &window) {
    return (window.flags & ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_ACTIVE) != 0;
  }) > 0;
}

std::optional<KwinWindows::Rect> KwinWindows::geometry(
    const std::string &appId) {
  if (!state_->update()) return std::nullopt;
  for (const Window &window : state_->windows)
    if (window.described && window.appId == appId && window.geometry.width > 0)
      return window.geometry;
  return std::nullopt;
}

std::string KwinWindows::described() {
  if (!state_->update()) return "no list of kwin's windows";
  std::string said = "kwin's windows:";
  for (const Window &window : state_->windows)
    if (window.described)
      said += " \"" + window.appId + "\" at " +
              std::to_string(window.geometry.x) + ", " +
              std::to_string(window.geometry.y) + " (" +
              std::to_string(window.geometry.width) + " x " +
              std::to_string(window.geometry.height) + ")" +
              (window.flags & ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_ACTIVE
                   ? " (active)"
                   : "");
  return said;
}
