// SPDX-License-Identifier: MIT
#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "wait.h"

extern char **environ;

namespace {

// The strings as exec wants them: pointers, then a null pointer.
std::vector<char *> nullTerminated(const std::vector<std::string> &strings) {
  // The pointers borrow the strings' storage, so the strings must stay alive and unchanged until
  // exec.
  std::vector<char *> pointers;
  for (const std::string &string : strings)
    pointers.push_back(const_cast<char *>(string.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

Process::Process(const std::vector<std::string> &argv,
                 const std::string &display, const std::string &errorFile) {
  // The inherited DISPLAY is left out even when no new one is given, so the child cannot fall back
  // on the caller's display.
  std::vector<std::string> env;
  for (char **entry = environ; *entry != nullptr; ++entry)
    if (std::strncmp(*entry, "DISPLAY=", 8) != 0) env.emplace_back(*entry);
  if (!display.empty()) env.push_back("DISPLAY=" + display);

  // Built before the fork, so that the child has little left to do before exec.
  std::vector<char *> args = nullTerminated(argv), envp = nullTerminated(env);

  pid_ = fork();
  if (pid_ == 0) {
    if (!errorFile.empty()) {
      const int fd =
          open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(fd, STDERR_FILENO);
    }
    // execve does not search PATH, so the first argument must be a path; runToEnd uses execvp,
    // which does search.
    execve(args[0], args.data(), envp.data());
    // Reached when exec fails. _exit skips the exit handlers and stdio buffers copied from the
    // parent.
    _exit(127);
  }
}

Process::~Process() {
  // Once wait() has reaped the child, its pid may belong to another process, so it must not be
  // signalled.
  if (pid_ > 0 && !status_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

std::optional<int> Process::wait(std::chrono::milliseconds timeout) {
  // A failed fork reads like a failed exec.
  if (pid_ <= 0) return 127;
  if (status_) return status_;  // reaped already
  waitUntil(
      [&] {
        int raw = 0;
        // WNOHANG returns at once with 0 while the child runs, which leaves the timeout to
        // waitUntil.
        if (waitpid(pid_, &raw, WNOHANG) != pid_) return false;
        // A child killed by SIGKILL, signal 9, gives 137.
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        return true;
      },
      timeout);
  return status_;
}

Finished runToEnd(const std::vector<std::string> &argv) {
  Finished finished;
  int out[2], err[2];
  if (argv.empty() || pipe(out) != 0) return finished;
  if (pipe(err) != 0) {
    close(out[0]);
    close(out[1]);
    return finished;
  }
  std::vector<char *> args = nullTerminated(argv);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    close(out[0]);
    close(err[0]);
    execvp(args[0], args.data());
    _exit(127);
  }
  // The parent's write ends must go, or the reads below would never see the end of the output.
  close(out[1]);
  close(err[1]);
  // Both read together, so that neither pipe fills up and stops it.
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string *texts[2] = {&finished.output, &finished.errors};
  int open = 2;
  while (open > 0 && poll(fds, 2, -1) > 0)
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        texts[i]->append(buffer, size_t(got));
      } else {
        close(fds[i].fd);
        // poll skips a negative descriptor and sets its revents to 0, so the other pipe can go on
        // alone.
        fds[i].fd = -1;
        --open;
      }
    }
  int raw = 0;
  // After a failed fork both pipes end at once and the status stays 127.
  if (pid > 0 && waitpid(pid, &raw, 0) == pid)
    finished.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  return finished;
}

long residentKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string key;
  long value = 0;
  while (status >> key) {
    if (key == "VmRSS:") return (status >> value) ? value : 0;
    // Drops the rest of the line, so that the next word read is a key again.
    status.ignore(1 << 12, '\n');
  }
  return 0;
}

std::string programPath() { return LIGHTING_PROGRAM; }
