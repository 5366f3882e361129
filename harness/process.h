// SPDX-License-Identifier: MIT
// A child process started with the given argument vector (the program
// looked up on PATH) and DISPLAY (none when empty), no WAYLAND_DISPLAY,
// WAYLAND_SOCKET or LIGHTING_BACKEND but those given in the environment
// (a developer's own session and switch stay out), its standard output
// and error to a file if one is named, extra environment entries ("NAME=VALUE",
// over the inherited ones) and, if given, a start gate it waits at before it
// runs; killed with its parent, and killed and reaped when the object goes.
// The log is its standard output and error, and no stray copy. One that
// cannot be started (its log cannot be written, its program not run) ends
// with 127, the reason on the harness's standard error or in its log.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// Holds back the children started through it just before they run the
// program, all at one pipe, and lets them all go at once, so that starts
// meant to be simultaneous are not spread out by the forks between them.
class StartGate {
 public:
  StartGate();
  ~StartGate();  // opens it: no child waits for ever
  StartGate(const StartGate &) = delete;
  StartGate &operator=(const StartGate &) = delete;

  // Lets every child waiting there go, and any started through it later.
  void open();

 private:
  friend class Process;
  int waitEnd_ = -1, openEnd_ = -1;
};

class Process {
 public:
  Process(const std::vector<std::string> &argv, const std::string &display,
          const std::string &errorFile = "",
          const std::vector<std::string> &environment = {},
          const StartGate *gate = nullptr);
  virtual ~Process();
  Process(const Process &) = delete;
  Process &operator=(const Process &) = delete;

  pid_t pid() const { return pid_; }

  // The exit status (128 + signal for a signal), or nothing while it runs
  // past the timeout.
  virtual std::optional<int> wait(std::chrono::milliseconds timeout);

  // Asks it to end (SIGTERM), kills it if it has not within the grace
  // time, and reaps it.
  void stop(std::chrono::milliseconds grace);

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// Runs a command to its end, without a shell: its exit status (127 when it
// cannot be started, 128 + signal for a signal) and what it wrote. One
// that has not ended, or still holds its output open, past the timeout
// (an idle machine's, times the patience) is killed: status kNotEnded,
// and the errors say so, so that a stuck command fails the test with
// words rather than hanging it.
struct Finished {
  int status = 127;
  std::string output, errors;  // standard output, standard error
};
inline constexpr int kNotEnded = 124;  // as timeout(1) has it
Finished runToEnd(const std::vector<std::string> &argv,
                  std::chrono::milliseconds timeout = std::chrono::seconds(60));

// Resident memory of a process in KiB, from /proc; 0 if unknown.
long residentKiB(pid_t pid);

// CPU time a process has used so far, summed over the threads it has
// (/proc's schedstat, to the nanosecond); negative if unknown.
std::chrono::duration<double> cpuTime(pid_t pid);
// Time its main thread has spent ready to run but waiting for a CPU
// (/proc's schedstat); 0 if unknown.
std::chrono::duration<double> waitForCpu(pid_t pid);

// The program under test: the build's own, or, with LIGHTING_ARCHITECTURE
// set to arm64, the arm64 build's (LIGHTING_ARM64_PROGRAM), which runs
// under qemu-aarch64. Any other value ends the test program with words.
std::string programPath();
// How to start it: its path, after its emulator if it has one.
std::vector<std::string> programCommand();
