// SPDX-License-Identifier: MIT
// The toolkit's loop, as GLUT's: the compositor's events, then a reshape
// on a new size (so the first display always follows one), the display
// the program asked for, and idle whenever no event is pending. With
// neither idle nor a display to do, it sleeps until an event or a key's
// next repeat.
#include <poll.h>

#include <cerrno>

#include "scale.h"
#include "toolkit.h"

namespace {

void lost() { toolkitFailure("the Wayland compositor closed the connection"); }

// Reads what has come, waiting up to `timeout` ms (-1: for ever) when
// nothing has, and dispatches it; answers a later start's request to come
// forward.
void takeEvents(int timeout) {
  Toolkit &t = toolkit();
  while (wl_display_prepare_read(t.connection) != 0)
    if (wl_display_dispatch_pending(t.connection) < 0) lost();
  if (wl_display_flush(t.connection) < 0 && errno != EAGAIN) {
    wl_display_cancel_read(t.connection);
    lost();
  }
  pollfd readable[] = {{wl_display_get_fd(t.connection), POLLIN, 0},
                       {t.registryListening, POLLIN, 0}};  // <0: ignored
  if (poll(readable, 2, timeout) > 0 && readable[0].revents != 0) {
    if (wl_display_read_events(t.connection) < 0) lost();
  } else {
    wl_display_cancel_read(t.connection);
  }
  if (wl_display_dispatch_pending(t.connection) < 0) lost();
  if (readable[1].revents & POLLIN) answerForegroundRequests();
}

}  // namespace

void runMainLoop() {
  Toolkit &t = toolkit();
  for (;;) {
    const bool busy = t.idle != nullptr || (t.redisplay && t.configured);
    takeEvents(busy ? 0 : msUntilRepeat());
    repeatKeys();
    if (!t.configured) continue;
    if (t.needsReshape) {
      t.needsReshape = false;
      resizeGlSurface();
      const int width = devicePixels(t.width), height = devicePixels(t.height);
      reportReshape(width, height, t.width, t.height);
      if (t.reshape != nullptr) t.reshape(width, height);
      t.redisplay = true;
    }
    if (t.redisplay && t.display != nullptr) {
      t.redisplay = false;
      t.display();
      if (!t.mapped) {
        t.mapped = true;  // its first frame is committed
        activateWithLaunchersToken();
      }
    }
    if (t.idle != nullptr) t.idle();
  }
}
