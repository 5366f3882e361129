// SPDX-License-Identifier: MIT
// A stand-in for a first instance's toolkit window on Wayland, for the
// program's second start to find: the toolkit's side of the registry
// (window_registry.h) alone, with no window on the compositor. It says
// when it is registered and each token a later start hands it, and
// answers each request at once.
#include <poll.h>

#include <cstdio>

#include "platform/wayland/window_registry.h"
#include "platform/window_class.h"

int main() {
  const int listening =
      registerToolkitWindow(kToolkitWindowClass, "15 - Lighting");
  if (listening < 0) {
    std::puts("not registered");
    return 1;
  }
  std::puts("registered");
  std::fflush(stdout);
  for (;;) {
    pollfd readable{listening, POLLIN, 0};
    if (poll(&readable, 1, -1) <= 0) continue;
    if (auto request = acceptForegroundRequest(listening)) {
      std::printf("token %s\n", request->token.c_str());
      std::fflush(stdout);
      finishForegroundRequest(*request);
    }
  }
}
