// SPDX-License-Identifier: MIT
// The start lock is a kernel lock (fcntl) on the display's lock file. The
// kernel drops it by itself when the holder's file closes, that is when
// the process ends in any way, so a start killed half-way leaves nothing
// behind. It needs nothing of the X server: a server grab, which would
// keep a look at the windows and a take together, does nothing on
// rootless Xwayland for any client but the window manager.
#include "start_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Between two tries at a held lock.
constexpr auto kPollInterval = 2ms;

// The whole file, for writing: one holder at a time.
bool tryLock(int file) {
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  return fcntl(file, F_SETLK, &whole) == 0;
}

int heldLock = -1;

}  // namespace

void takeStartLock() {
  const char *display = std::getenv("DISPLAY");
  const std::optional<std::string> key =
      display ? displayKey(display) : std::nullopt;
  const std::optional<std::string> folder =
      startLockFolder(std::getenv("XDG_RUNTIME_DIR"));
  if (!key || !folder) return;
  const int file = open(startLockFile(*folder, *key).c_str(),
                        O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (file < 0) return;
  const auto giveUp = std::chrono::steady_clock::now() + kStartLockPatience;
  while (!tryLock(file)) {
    const bool held = errno == EACCES || errno == EAGAIN || errno == EINTR;
    if (!held || std::chrono::steady_clock::now() > giveUp) {
      close(file);
      return;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  heldLock = file;
}

void releaseStartLock() {
  if (heldLock < 0) return;
  close(heldLock);  // the kernel lets the lock go with the file
  heldLock = -1;
}
