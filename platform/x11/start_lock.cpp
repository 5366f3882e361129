// SPDX-License-Identifier: MIT
// The start lock of an X display is the file lock (linux/file_lock.h) of
// the display's lock file (linux/start_lock_file.h). It needs nothing of
// the X server: a server grab, which would keep a look at the windows and
// a take together, does nothing on rootless Xwayland for any client but
// the window manager.
#include "start_lock.h"

#include <cstdlib>

#include "platform/linux/file_lock.h"
#include "platform/linux/start_lock_file.h"
#include "platform/wayland/backend_choice.h"
#include "platform/wayland/registry.h"

namespace {

int heldLock = -1;

std::optional<std::string> lockKey() {
  if (onWayland()) {
    const std::optional<std::string> socket = compositorSocket();
    return socket ? std::optional("wayland:" + *socket) : std::nullopt;
  }
  const char *display = std::getenv("DISPLAY");
  return display ? displayKey(display) : std::nullopt;
}

}  // namespace

void takeStartLock() {
  const std::optional<std::string> key = lockKey();
  if (!key) return;
  if (const std::optional<std::string> path = startLockPath(*key))
    heldLock = takeFileLock(*path, kStartLockPatience);
}

void releaseStartLock() {
  releaseFileLock(heldLock);
  heldLock = -1;
}
