// SPDX-License-Identifier: MIT
// A child process started with the given argument vector and DISPLAY (none
// when empty), its standard error to a file if one is named; killed and
// reaped when the object goes.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

class Process {
 public:
  Process(const std::vector<std::string> &argv, const std::string &display,
          const std::string &errorFile = "");
  ~Process();
  Process(const Process &) = delete;
  Process &operator=(const Process &) = delete;

  pid_t pid() const { return pid_; }

  // The exit status (128 + signal for a signal), or nothing while it runs
  // past the timeout.
  std::optional<int> wait(std::chrono::milliseconds timeout);

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// Runs a command to its end, without a shell: its exit status (127 when it
// cannot be started, 128 + signal for a signal) and what it wrote.
struct Finished {
  int status = 127;
  std::string output, errors;  // standard output, standard error
};
Finished runToEnd(const std::vector<std::string> &argv);

// Resident memory of a process in KiB, from /proc; 0 if unknown.
long residentKiB(pid_t pid);

// The path of the program under test, set by the build.
std::string programPath();
