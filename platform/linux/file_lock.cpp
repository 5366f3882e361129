// SPDX-License-Identifier: MIT
#include "file_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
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

}  // namespace

int takeFileLock(const std::string &path,
                 std::chrono::steady_clock::duration patience) {
  const int file =
      open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (file < 0) return -1;
  const auto giveUp = std::chrono::steady_clock::now() + patience;
  while (!tryLock(file)) {
    const bool held = errno == EACCES || errno == EAGAIN || errno == EINTR;
    if (!held || std::chrono::steady_clock::now() > giveUp) {
      close(file);
      return -1;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  return file;
}

void releaseFileLock(int file) {
  if (file >= 0) close(file);
}
