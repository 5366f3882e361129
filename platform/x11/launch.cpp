// SPDX-License-Identifier: MIT
#include "launch.h"

#include <cstdlib>
#include <cstring>
#include <regex>

#include "x11_connection.h"

const std::string &launchId() {
  static const std::string id = [] {
    const char *value = std::getenv("DESKTOP_STARTUP_ID");
    std::string taken = value ? value : "";
    unsetenv("DESKTOP_STARTUP_ID");
    return taken;
  }();
  return id;
}

uint32_t launchTime() {
  std::smatch time;
  static const std::regex kTime("_TIME([0-9]+)$");
  if (!std::regex_search(launchId(), time, kTime)) return 0;
  return uint32_t(std::strtoul(time[1].str().c_str(), nullptr, 10));
}

namespace {

xcb_atom_t atom(const Connection &c, const char *name) {
  auto reply = own(xcb_intern_atom_reply(
      c.xcb, xcb_intern_atom(c.xcb, 0, uint16_t(std::strlen(name)), name),
      nullptr));
  return reply ? reply->atom : XCB_NONE;
}

// A value in double quotes, its quotes and backslashes escaped.
std::string quoted(const std::string &value) {
  std::string out = "\"";
  for (char ch : value) {
    if (ch == '"' || ch == '\\') out += '\\';
    out += ch;
  }
  return out + '"';
}

}  // namespace

// The message goes to the root in pieces of 20 bytes, its terminating NUL
// included, the first as _NET_STARTUP_INFO_BEGIN, each naming a window of
// the sender's own so that the pieces of one sender can be put together.
void endLaunch() {
  static bool ended = false;
  const Connection *c = connection();
  if (ended || launchId().empty() || c == nullptr) return;
  ended = true;
  const xcb_atom_t begin = atom(*c, "_NET_STARTUP_INFO_BEGIN"),
                   more = atom(*c, "_NET_STARTUP_INFO");
  if (begin == XCB_NONE || more == XCB_NONE) return;
  const xcb_window_t sender = xcb_generate_id(c->xcb);
  const uint32_t overrideRedirect = 1;
  xcb_create_window(c->xcb, 0, sender, c->root, -1, -1, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                    XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
  const std::string message = "remove: ID=" + quoted(launchId());
  const size_t length = message.size() + 1;  // with its NUL
  for (size_t at = 0; at < length; at += 20) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 8;
    event.window = sender;
    event.type = at == 0 ? begin : more;
    std::memcpy(event.data.data8, message.c_str() + at,
                std::min<size_t>(20, length - at));
    xcb_send_event(c->xcb, 0, c->root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                   reinterpret_cast<const char *>(&event));
  }
  xcb_destroy_window(c->xcb, sender);
  // A round trip: the launcher has it before the caller goes on or exits.
  free(xcb_get_input_focus_reply(c->xcb, xcb_get_input_focus(c->xcb), nullptr));
}
