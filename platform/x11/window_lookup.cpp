// SPDX-License-Identifier: MIT
// FindWindowW and SetForegroundWindow over the X display named by DISPLAY,
// or on a Wayland compositor, where no client sees another's windows, the
// registry of the toolkit's windows (../wayland/registry_lookup.h).
// A window's class is the class part of its WM_CLASS, and the lookup
// answers as Windows' does: class names in any case, the top-most of
// several windows, any class when none is given; bringing one forward
// raises it and asks a window manager, if one runs, to activate it
// (_NET_ACTIVE_WINDOW), which the manager may refuse.
//
// Written on XCB so that the questions about many windows go out together
// and cost one round trip a level of the window tree, not one each: a
// start-up walks every window down to the clients of the display.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "launch.h"
#include "platform/wayland/backend_choice.h"
#include "platform/wayland/registry_lookup.h"
#include "platform/window_match.h"
#include "x11_connection.h"
#include "x11_handle.h"

namespace {

std::string narrow(LPCWSTR text) {
  const int size =
      WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, text, -1, out.data(), size, nullptr, nullptr);
  out.resize(std::strlen(out.c_str()));
  return out;
}

// The children of each parent, in stacking order from the bottom, all
// asked at once.
std::vector<std::vector<xcb_window_t>> childrenOfEach(
    const Connection &c, const std::vector<xcb_window_t> &parents) {
  std::vector<xcb_query_tree_cookie_t> cookies;
  for (xcb_window_t parent : parents)
    cookies.push_back(xcb_query_tree(c.xcb, parent));
  std::vector<std::vector<xcb_window_t>> children;
  for (xcb_query_tree_cookie_t cookie : cookies) {
    auto reply = own(xcb_query_tree_reply(c.xcb, cookie, nullptr));
    children.emplace_back();
    if (!reply) continue;  // the window is gone
    const xcb_window_t *list = xcb_query_tree_children(reply.get());
    children.back().assign(list,
                           list + xcb_query_tree_children_length(reply.get()));
  }
  return children;
}

std::vector<xcb_window_t> childrenOf(const Connection &c,
                                     const std::vector<xcb_window_t> &parents) {
  std::vector<xcb_window_t> all;
  for (const auto &children : childrenOfEach(c, parents))
    all.insert(all.end(), children.begin(), children.end());
  return all;
}

// One property of each window, all asked at once: its bytes, or nothing
// where the window has no such property (or is gone).
std::vector<std::optional<std::string>> propertyOf(
    const Connection &c, const std::vector<xcb_window_t> &windows,
    xcb_atom_t property, xcb_atom_t type) {
  std::vector<xcb_get_property_cookie_t> cookies;
  for (xcb_window_t window : windows)
    cookies.push_back(
        xcb_get_property(c.xcb, 0, window, property, type, 0, 1024));
  std::vector<std::optional<std::string>> values;
  for (xcb_get_property_cookie_t cookie : cookies) {
    auto reply = own(xcb_get_property_reply(c.xcb, cookie, nullptr));
    if (!reply || reply->type == XCB_NONE) {
      values.emplace_back();
      continue;
    }
    const auto *bytes =
        static_cast<const char *>(xcb_get_property_value(reply.get()));
    const int length = xcb_get_property_value_length(reply.get());
    values.emplace_back(std::string(bytes, static_cast<size_t>(length)));
  }
  return values;
}

// WM_CLASS holds the instance and the class, each ending in a NUL.
std::optional<std::string> classPart(
    const std::optional<std::string> &wmClass) {
  if (!wmClass) return std::nullopt;
  const size_t instanceEnd = wmClass->find('\0');
  if (instanceEnd == std::string::npos) return std::string();
  std::string windowClass = wmClass->substr(instanceEnd + 1);
  if (const size_t end = windowClass.find('\0'); end != std::string::npos)
    windowClass.resize(end);
  return windowClass;
}

struct TopLevel {
  xcb_window_t window;
  std::string windowClass;
};

// The window manager's own stacking of the windows it manages, from the
// bottom (EWMH), asked for now and read when needed: nothing where no
// window manager publishes one.
class ClientList {
 public:
  explicit ClientList(const Connection &c) : c_(c) {
    static const char kName[] = "_NET_CLIENT_LIST_STACKING";
    atom_ = xcb_intern_atom(c.xcb, 1, sizeof kName - 1, kName);
  }
  void ask() {
    auto atom = own(xcb_intern_atom_reply(c_.xcb, atom_, nullptr));
    if (atom && atom->atom != XCB_NONE)
      list_ = xcb_get_property(c_.xcb, 0, c_.root, atom->atom, XCB_ATOM_WINDOW,
                               0, 1 << 16);
  }
  std::optional<std::vector<xcb_window_t>> windows() {
    if (!list_) return std::nullopt;
    auto reply = own(xcb_get_property_reply(c_.xcb, *list_, nullptr));
    if (!reply || reply->type != XCB_ATOM_WINDOW || reply->format != 32)
      return std::nullopt;
    const auto *ids =
        static_cast<const xcb_window_t *>(xcb_get_property_value(reply.get()));
    return std::vector<xcb_window_t>(
        ids, ids + xcb_get_property_value_length(reply.get()) / 4);
  }

 private:
  const Connection &c_;
  xcb_intern_atom_cookie_t atom_;
  std::optional<xcb_get_property_cookie_t> list_;
};

// The client windows below the root, in stacking order from the bottom:
// each client in its frame's place, however deep a window manager nests
// it (openbox: frame, client; kwin: frame, wrapper, client). Under a
// window manager a client carries WM_STATE (ICCCM), and that decides
// where a frame has a class of its own (mutter 48's frames, drawn by a
// client of mutter's, carry one and the client's title); below the root
// where no window carries WM_STATE (no window manager, or a window being
// mapped), the first window with a WM_CLASS on each branch is the
// client. One round trip a level, each window asked for its class, its
// state and its children at once.
std::vector<TopLevel> classedWindows(const Connection &c,
                                     ClientList &clientList) {
  struct Node {
    xcb_window_t window;
    size_t branch;             // which child of the root it is below
    bool belowAClass = false;  // a window above it on its branch has one
    bool asked = false;
    std::optional<std::string> windowClass;
    bool managed = false;  // it carries WM_STATE
  };
  static const char kState[] = "WM_STATE";
  const auto stateCookie = xcb_intern_atom(c.xcb, 1, sizeof kState - 1, kState);
  std::vector<Node> nodes;
  for (xcb_window_t child : childrenOf(c, {c.root}))
    nodes.push_back({child, nodes.size(), false, false, std::nullopt, false});
  auto stateAtom = own(xcb_intern_atom_reply(c.xcb, stateCookie, nullptr));
  const xcb_atom_t wmState = stateAtom ? stateAtom->atom : XCB_NONE;
  clientList.ask();
  for (;;) {
    std::vector<xcb_window_t> asked;
    for (const Node &node : nodes)
      if (!node.asked) asked.push_back(node.window);
    if (asked.empty()) break;
    std::vector<xcb_query_tree_cookie_t> trees;
    for (xcb_window_t window : asked)
      trees.push_back(xcb_query_tree(c.xcb, window));
    const auto states =
        wmState == XCB_NONE
            ? std::vector<std::optional<std::string>>(asked.size())
            : propertyOf(c, asked, wmState, XCB_GET_PROPERTY_TYPE_ANY);
    const auto classes =
        propertyOf(c, asked, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
    std::vector<Node> next;
    size_t at = 0;
    for (Node node : nodes) {
      if (node.asked) {
        next.push_back(std::move(node));
        continue;
      }
      auto tree = own(xcb_query_tree_reply(c.xcb, trees[at], nullptr));
      node.asked = true;
      node.windowClass = classPart(classes[at]);
      node.managed = states[at].has_value();
      ++at;
      const bool descend = !node.managed && tree;
      const Node parent = node;
      next.push_back(std::move(node));
      if (!descend) continue;
      const xcb_window_t *list = xcb_query_tree_children(tree.get());
      for (int k = 0; k < xcb_query_tree_children_length(tree.get()); ++k)
        next.push_back({list[k], parent.branch,
                        parent.belowAClass || parent.windowClass.has_value(),
                        false, std::nullopt, false});
    }
    nodes = std::move(next);
  }
  std::vector<bool> managedBranch(nodes.empty() ? 0 : nodes.back().branch + 1);
  for (const Node &node : nodes)
    if (node.managed) managedBranch[node.branch] = true;
  std::vector<TopLevel> found;
  for (Node &node : nodes) {
    if (!node.windowClass) continue;
    const bool client =
        managedBranch[node.branch] ? node.managed : !node.belowAClass;
    if (client) found.push_back({node.window, std::move(*node.windowClass)});
  }
  return found;
}

// The windows with a class in stacking order from the bottom. Where the
// window manager publishes its stacking, that order stands for the
// windows it lists; a window it does not list yet (one being mapped at
// this moment) counts as above them, where it is about to be shown.
std::vector<TopLevel> topLevels(const Connection &c) {
  ClientList clientList(c);
  std::vector<TopLevel> found = classedWindows(c, clientList);
  const auto stacking = clientList.windows();
  if (!stacking) return found;
  const auto place = [&](const TopLevel &w) {
    const auto it = std::find(stacking->begin(), stacking->end(), w.window);
    return it == stacking->end() ? stacking->size()
                                 : size_t(it - stacking->begin());
  };
  std::stable_sort(found.begin(), found.end(),
                   [&](const TopLevel &a, const TopLevel &b) {
                     return place(a) < place(b);
                   });
  return found;
}

// The top-most window of the class (any, when none is given) with the
// title (any, when none is given), as Windows finds it.
xcb_window_t findTopLevel(const Connection &c,
                          const std::optional<std::string> &className,
                          const std::optional<std::string> &windowName) {
  const std::vector<TopLevel> windows = topLevels(c);
  std::vector<xcb_window_t> candidates;  // from the top
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if (classMatches(className, it->windowClass))
      candidates.push_back(it->window);
  if (candidates.empty() || !windowName)
    return candidates.empty() ? XCB_NONE : candidates.front();
  const auto titles =
      propertyOf(c, candidates, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY);
  for (size_t i = 0; i < candidates.size(); ++i)
    if (titleMatches(windowName, titles[i].value_or(""))) return candidates[i];
  return XCB_NONE;
}

void raise(const Connection &c, xcb_window_t window) {
  const uint32_t above = XCB_STACK_MODE_ABOVE;
  xcb_configure_window(c.xcb, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
}

// The windows the lookup finds (the clients with a class, however deep
// their frames nest them) whose WM_TRANSIENT_FOR names the owner, raised
// the lowest first, so that they keep their order; a window manager
// carries a client's raise out on its frame.
void raiseOwnedWindows(const Connection &c, xcb_window_t owner) {
  std::vector<xcb_window_t> clients;
  for (const TopLevel &client : topLevels(c)) clients.push_back(client.window);
  const auto owners =
      propertyOf(c, clients, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW);
  for (size_t i = 0; i < clients.size(); ++i) {
    xcb_window_t ownedBy = XCB_NONE;
    if (!owners[i] || owners[i]->size() < sizeof ownedBy) continue;
    std::memcpy(&ownedBy, owners[i]->data(), sizeof ownedBy);
    if (ownedBy == owner) raise(c, clients[i]);
  }
}

// _NET_ACTIVE_WINDOW, for a window manager if one runs.
void requestActivation(const Connection &c, xcb_window_t window) {
  static const char kName[] = "_NET_ACTIVE_WINDOW";
  auto atom = own(xcb_intern_atom_reply(
      c.xcb, xcb_intern_atom(c.xcb, 0, sizeof kName - 1, kName), nullptr));
  if (!atom) return;
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = atom->atom;
  event.data.data32[0] = 1;  // source: an application
  // The launcher's time where it gave one: a window manager that guards
  // the focus (kwin) lets a request of that moment through.
  event.data.data32[1] = launchTime();
  xcb_send_event(
      c.xcb, 0, c.root,
      XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
      reinterpret_cast<const char *>(&event));
}

}  // namespace

HWND WINAPI FindWindowW(LPCWSTR className, LPCWSTR windowName) {
  if (onWayland()) return findRegisteredWindow(className, windowName);
  const Connection *c = connection();
  if (c == nullptr) return nullptr;
  const auto orAny = [](LPCWSTR text) {
    return text ? std::optional(narrow(text)) : std::nullopt;
  };
  const xcb_window_t found =
      findTopLevel(*c, orAny(className), orAny(windowName));
  return found == XCB_NONE ? nullptr : handleFromWindow(found);
}

BOOL WINAPI SetForegroundWindow(HWND handle) {
  if (onWayland()) return bringRegisteredWindowForward(handle);
  const Connection *c = connection();
  if (c == nullptr || handle == nullptr) return FALSE;
  const auto window = static_cast<xcb_window_t>(windowFromHandle(handle));
  auto attributes = own(xcb_get_window_attributes_reply(
      c->xcb, xcb_get_window_attributes(c->xcb, window), nullptr));
  if (!attributes) return FALSE;  // no such window
  raise(*c, window);
  if (ownedWindowsRequested(handle)) raiseOwnedWindows(*c, window);
  requestActivation(*c, window);
  // A round trip: the requests are carried out before the caller exits.
  free(xcb_get_input_focus_reply(c->xcb, xcb_get_input_focus(c->xcb), nullptr));
  return TRUE;
}
