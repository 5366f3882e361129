// SPDX-License-Identifier: MIT
#include "x11_connection.h"

// The static keeps a failed attempt too, so later calls return null without retrying.
const Connection *connection() {
  static const Connection opened = [] {
    int screenNumber = 0;
    xcb_connection_t *xcb = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(xcb)) {
      // Even a failed xcb_connect returns an object to free.
      xcb_disconnect(xcb);
      return Connection{};
    }
    xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(xcb));
    // DISPLAY :0.1 gives screenNumber 1, hence one step.
    for (int i = 0; i < screenNumber && screen.rem > 0; ++i)
      xcb_screen_next(&screen);
    return Connection{xcb, screen.data->root};
  }();
  return opened.xcb != nullptr ? &opened : nullptr;
}
