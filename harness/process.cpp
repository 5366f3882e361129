// SPDX-License-Identifier: MIT
#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <thread>

#include "wait.h"

// Starts children by fork and exec, and reads the figures of running processes from /proc. Process
// builds arguments and environment before the fork, may hold the child at a StartGate, and keeps
// the exit status in status_, which wait and stop fill in and the destructor consults before
// killing. The gate is a pipe nobody writes to: closing its writing end is the signal to run.
// runToEnd keeps its child for one call only, gathering both outputs through pipes until a
// deadline.
extern char **environ;

namespace {

// The strings as exec wants them: pointers, then a null pointer.
std::vector<char *> nullTerminated(const std::vector<std::string> &strings) {
  std::vector<char *> pointers;
  for (const std::string &string : strings)
    pointers.push_back(const_cast<char *>(string.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// In a child whose exec failed: says why on its standard error (its log,
// or the pipe its output is read from) and ends as a shell would.
// Nothing allocated: another thread may have held the heap's lock at the
// fork. strerror may translate, and allocate; strerrordesc_np (glibc
// 2.32) gives the English words from a table.
[[noreturn]] void cannotRun(const char *program) {
  const char *reason = strerrordesc_np(errno);
  if (reason == nullptr) reason = "an unknown error";
  for (const char *part : {"cannot run ", program, ": ", reason, "\n"})
    if (write(STDERR_FILENO, part, std::strlen(part)) < 0) break;
  _exit(127);
}

// In a child: the descriptor as its standard output or error. One that is
// it already (the harness ran with it closed) has its close-on-exec
// cleared, which dup2 onto itself would leave set.
void becomes(int from, int standard) {
  if (from == standard)
    fcntl(standard, F_SETFD, 0);
  else
    dup2(from, standard);
}

}  // namespace

StartGate::StartGate() {
  int ends[2];
  // Close-on-exec keeps the programs started from holding the pipe's ends. If the pipe fails, both
  // ends stay -1 and the gate holds nobody back.
  if (pipe2(ends, O_CLOEXEC) != 0) return;
  waitEnd_ = ends[0];
  openEnd_ = ends[1];
}

StartGate::~StartGate() {
  open();
  if (waitEnd_ >= 0) close(waitEnd_);
}

// The waiting children read until the last writing end closes.
void StartGate::open() {
  if (openEnd_ >= 0) close(openEnd_);
  // Makes a second call harmless, as when the destructor follows an explicit open().
  openEnd_ = -1;
}

Process::Process(const std::vector<std::string> &argv,
                 const std::string &display, const std::string &errorFile,
                 const std::vector<std::string> &environment,
                 const StartGate *gate) {
  // The display is the one given, and a Wayland compositor and the
  // program's backend only those given in `environment`: the developer's
  // own session and switch never leak in.
  std::vector<std::string> overridden = environment;
  overridden.insert(
      overridden.end(),
      {"DISPLAY=", "WAYLAND_DISPLAY=", "WAYLAND_SOCKET=", "LIGHTING_BACKEND="});
  std::vector<std::string> env;
  for (char **entry = environ; *entry != nullptr; ++entry) {
    const std::string_view inherited = *entry;
    const auto same = [&](const std::string &extra) {
      return inherited.starts_with(extra.substr(0, extra.find('=') + 1));
    };
    if (std::none_of(overridden.begin(), overridden.end(), same))
      env.emplace_back(inherited);
  }
  if (!display.empty()) env.push_back("DISPLAY=" + display);
  env.insert(env.end(), environment.begin(), environment.end());

  std::vector<char *> args = nullTerminated(argv), envp = nullTerminated(env);

  // Opened here, so that a log that cannot be written stops the start
  // with words; close-on-exec, so that no other child inherits it.
  int log = -1;
  if (!errorFile.empty()) {
    log =
        open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (log < 0) {
      std::fprintf(stderr, "%s not started: cannot write its log %s: %s\n",
                   argv.empty() ? "" : argv[0].c_str(), errorFile.c_str(),
                   std::strerror(errno));
      return;
    }
  }

  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    // Not to outlive a test that crashed.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);
    if (log >= 0) {
      becomes(log, STDOUT_FILENO);
      becomes(log, STDERR_FILENO);
      if (log > STDERR_FILENO) close(log);  // its output alone has it
    }
    if (gate != nullptr) {
      // Its own copy of the writing end would keep the gate shut.
      if (gate->openEnd_ >= 0) close(gate->openEnd_);
      char byte = 0;
      while (read(gate->waitEnd_, &byte, 1) < 0 && errno == EINTR) {
      }
    }
    execvpe(args[0], args.data(), envp.data());
    cannotRun(args[0]);
  }
  if (log >= 0) close(log);
}

Process::~Process() {
  // With status_ set the child has been reaped, and its pid may belong to another process by now.
  if (pid_ > 0 && !status_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

void Process::stop(std::chrono::milliseconds grace) {
  if (pid_ <= 0 || status_) return;
  kill(pid_, SIGTERM);
  if (wait(grace)) return;
  kill(pid_, SIGKILL);
  int raw = 0;
  if (waitpid(pid_, &raw, 0) == pid_)
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

std::optional<int> Process::wait(std::chrono::milliseconds timeout) {
  // A failed fork reads like a failed exec, which also gives 127.
  if (pid_ <= 0) return 127;
  if (status_) return status_;  // reaped already
  waitUntil(
      [&] {
        int raw = 0;
        if (waitpid(pid_, &raw, WNOHANG) != pid_) return false;
        // A child ended by SIGTERM (15) gives 143.
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        return true;
      },
      timeout);
  return status_;
}

Finished runToEnd(const std::vector<std::string> &argv,
                  std::chrono::milliseconds timeout) {
  Finished finished;
  // Close-on-exec: the command has the writing ends as its output alone,
  // and neither it nor what it starts holds a copy that keeps them open.
  int out[2], err[2];
  if (argv.empty() || pipe2(out, O_CLOEXEC) != 0) return finished;
  if (pipe2(err, O_CLOEXEC) != 0) {
    close(out[0]);
    close(out[1]);
    return finished;
  }
  std::vector<char *> args = nullTerminated(argv);
  const pid_t pid = fork();
  if (pid == 0) {
    becomes(out[1], STDOUT_FILENO);
    becomes(err[1], STDERR_FILENO);
    for (const int end : {out[0], out[1], err[0], err[1]})
      if (end > STDERR_FILENO) close(end);
    execvp(args[0], args.data());
    cannotRun(args[0]);
  }
  close(out[1]);
  close(err[1]);
  const auto deadline = std::chrono::steady_clock::now() + patient(timeout);
  const auto left = [&] {
    const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return int(std::max<long long>(0, rest.count()));
  };
  // Both read together, so that neither pipe fills up and stops it.
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string *texts[2] = {&finished.output, &finished.errors};
  int open = 2;
  bool ended = true;
  while (open > 0) {
    const int ready = poll(fds, 2, left());
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      ended = ready < 0;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        texts[i]->append(buffer, size_t(got));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (pollfd &fd : fds)
    if (fd.fd >= 0) close(fd.fd);
  if (pid <= 0) return finished;
  // Its output closed, it is ending: reaped by the deadline too.
  int raw = 0;
  pid_t reaped = 0;
  while (ended && (reaped = waitpid(pid, &raw, WNOHANG)) == 0) {
    if (left() == 0) ended = false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    finished.status = kNotEnded;
    finished.errors += "\n" + argv[0] + " did not end within " +
                       std::to_string(patient(timeout).count() / 1000) +
                       " s, or left its output open: killed\n";
    return finished;
  }
  if (reaped == pid)
    finished.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  return finished;
}

long residentKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string key;
  long value = 0;
  while (status >> key) {
    if (key == "VmRSS:") return (status >> value) ? value : 0;
    // Skips the rest of the line, so that the next key is a line's first word.
    status.ignore(1 << 12, '\n');
  }
  return 0;
}

std::chrono::duration<double> cpuTime(pid_t pid) {
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  std::error_code error;
  double nanoseconds = 0;
  bool read = false;
  // If the directory cannot be opened, the loop has no rounds and the result is -1.
  for (const auto &task : std::filesystem::directory_iterator(tasks, error)) {
    std::ifstream stat(task.path() / "schedstat");
    double running = 0;
    if (stat >> running) {
      nanoseconds += running;
      read = true;
    }
  }
  return std::chrono::duration<double>(read ? nanoseconds * 1e-9 : -1.0);
}

std::chrono::duration<double> waitForCpu(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/schedstat");
  double running = 0, waiting = 0;  // nanoseconds
  // A failed read leaves waiting at 0.
  stat >> running >> waiting;
  return std::chrono::duration<double>(waiting * 1e-9);
}

namespace {

// Whether the tests run the arm64 build of the program, once it is built.
bool arm64() {
  static const bool chosen = [] {
    const char *setting = std::getenv("LIGHTING_ARCHITECTURE");
    if (setting == nullptr || *setting == '\0') return false;
    if (std::string_view(setting) != "arm64") {
      std::fprintf(stderr, "LIGHTING_ARCHITECTURE=%s: not arm64 nor empty\n",
                   setting);
      std::exit(2);
    }
    if (!std::filesystem::exists(LIGHTING_ARM64_PROGRAM)) {
      std::fprintf(stderr,
                   "no arm64 program at %s: build it first "
                   "(scripts/setup.sh's build_arm64)\n",
                   LIGHTING_ARM64_PROGRAM);
      std::exit(2);
    }
    return true;
  }();
  return chosen;
}

}  // namespace

std::string programPath() {
  return arm64() ? LIGHTING_ARM64_PROGRAM : LIGHTING_PROGRAM;
}

std::vector<std::string> programCommand() {
  if (arm64()) return {"qemu-aarch64", programPath()};
  return {programPath()};
}
