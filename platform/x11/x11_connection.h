// SPDX-License-Identifier: MIT
// The layer's own connection to the X display named by DISPLAY, opened on
// first use and kept for the life of the process.
#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

struct Connection {
  xcb_connection_t *xcb = nullptr;
  xcb_window_t root = XCB_NONE;
};

// Null when there is no display to connect to.
const Connection *connection();

// A reply owned like any heap object (XCB replies are malloc'ed).
template <typename Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
Owned<Reply> own(Reply *reply) {
  return Owned<Reply>(reply, &std::free);
}
