// SPDX-License-Identifier: MIT
// The window's part in single instance and launch feedback: entered in the
// registry once configured (later starts find it there), brought forward
// with a later start's activation token, and activated once with the
// token of the launcher that started this process. Where the compositor
// has no xdg_activation_v1 (weston), or a start brought no token, a
// request is still answered, so the later start ends.
#include <poll.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/backend.h"
#include "platform/window_class.h"
#include "platform/x11/launch.h"
#include "toolkit.h"
#include "window_registry.h"
#include "xdg-activation-v1-client-protocol.h"

namespace {

void activate(const std::string &token) {
  Toolkit &t = toolkit();
  if (t.activation == nullptr || token.empty()) return;
  xdg_activation_v1_activate(t.activation, token.c_str(), t.surface);
}

// The request out to the compositor, before the later start is told.
void flushRequests() {
  Toolkit &t = toolkit();
  for (int tries = 0;
       tries < 100 && wl_display_flush(t.connection) < 0 && errno == EAGAIN;
       ++tries) {
    pollfd writable{wl_display_get_fd(t.connection), POLLOUT, 0};
    poll(&writable, 1, 10);
  }
}

}  // namespace

void registerWindow() {
  Toolkit &t = toolkit();
  t.registryListening =
      registerToolkitWindow(kToolkitWindowClass, t.title.c_str());
  releaseStartLock();  // the window is there for the next start to find
}

// The process entry has taken DESKTOP_STARTUP_ID out of the environment
// by now (launch.h): the launch's id is its value.
void activateWithLaunchersToken() {
  const char *given = std::getenv("XDG_ACTIVATION_TOKEN");
  const std::string token = given && given[0] != '\0' ? given : launchId();
  unsetenv("XDG_ACTIVATION_TOKEN");  // not for children
  unsetenv("DESKTOP_STARTUP_ID");
  activate(token);
}

void answerForegroundRequests() {
  Toolkit &t = toolkit();
  if (t.registryListening < 0) return;
  while (std::optional<ForegroundRequest> request =
             acceptForegroundRequest(t.registryListening)) {
    activate(request->token);
    flushRequests();
    finishForegroundRequest(*request);
  }
}
