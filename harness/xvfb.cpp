// SPDX-License-Identifier: MIT
#include "xvfb.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "wait.h"

namespace {

// Display numbers from here up: below it, Xwayland's own, which wlroots
// (sway) takes among the first 33 only, and a machine's usual displays.
constexpr int kFirstDisplay = 64;
constexpr int kDisplays = 4096;

}  // namespace

Xvfb::Xvfb(int width, int height) {
  // Tried in turn from a place of the test's own, so that tests started
  // together seldom try the same; a number in use ends that server at once.
  std::random_device seed;
  const int first = int(seed() % kDisplays);
  for (int tried = 0; tried < 32 && display_.empty(); ++tried)
    start(kFirstDisplay + (first + tried) % kDisplays, width, height);
}

void Xvfb::start(int number, int width, int height) {
  int ready[2];
  if (pipe(ready) != 0) return;
  const std::string fd = std::to_string(ready[1]);
  const std::string name = ":" + std::to_string(number);
  const std::string screen =
      std::to_string(width) + "x" + std::to_string(height) + "x24";
  pid_ = fork();
  if (pid_ == 0) {
    close(ready[0]);
    // Not to outlive a crashed test, nor hold its output open.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDOUT_FILENO);
    dup2(devNull, STDERR_FILENO);
    // -displayfd: the server writes its number there once it accepts
    // connections.
    execlp("Xvfb", "Xvfb", name.c_str(), "-displayfd", fd.c_str(), "-screen",
           "0", screen.c_str(), "-nolisten", "tcp", "-noreset", nullptr);
    _exit(127);
  }
  close(ready[1]);
  std::string written;
  pollfd waiting{ready[0], POLLIN, 0};
  char c = 0;
  const int readiness = int(patient(10s).count());
  while (poll(&waiting, 1, readiness) == 1 && read(ready[0], &c, 1) == 1 &&
         c != '\n')
    written += c;
  close(ready[0]);
  if (c == '\n' && written == std::to_string(number)) {
    display_ = name;
    return;
  }
  end(SIGKILL);  // gone already, for a number in use
}

Xvfb::~Xvfb() { end(SIGTERM); }

void Xvfb::stop() { end(SIGKILL); }

void Xvfb::end(int signal) {
  if (pid_ <= 0) return;
  // The server notes a SIGTERM and acts on it when it next wakes: one
  // that comes just before it goes to sleep waits for its next timer,
  // minutes away. It is said again until the server has gone, and a
  // server that still has not is killed.
  const bool ended = waitUntil(
      [&] {
        kill(pid_, signal);
        return waitpid(pid_, nullptr, WNOHANG) == pid_;
      },
      5s);
  if (!ended) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  pid_ = -1;
}
