// SPDX-License-Identifier: MIT
// The registry of the toolkit's windows on one Wayland compositor, per
// user: a private folder (0700, the user's own) in the user's runtime
// folder, named after the compositor's socket, with one entry file per
// window (its class, title, process and when it was last active) beside
// the socket that reaches the window. What is not a well-formed entry of
// the user's, for this compositor, is ignored; entries whose process has
// ended are removed by whoever comes across them.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

// The compositor's socket this process connects to: WAYLAND_DISPLAY when
// absolute, else resolved against XDG_RUNTIME_DIR, as libwayland finds
// it. Nothing when no name is given (WAYLAND_SOCKET alone, or neither).
std::optional<std::string> compositorSocket();

struct RegistryEntry {
  pid_t process = 0;
  unsigned serial = 0;  // which of the process's windows
  // The process's start (/proc, in clock ticks since boot), so that a new
  // process that got the id of one that ended is not taken for it.
  unsigned long long started = 0;
  unsigned long long active = 0;  // when last active (monotonic, in ns)
  std::string compositor;         // the socket it is shown on
  std::string windowClass, title;
};

// The registry's folder for the compositor's socket, made if missing
// when `make` says so; nothing when it cannot be had safely (no runtime
// folder, not a folder, not the user's, open to others).
std::optional<std::string> registryFolder(const std::string &compositor,
                                          bool make);

std::string entryPath(const std::string &folder, const RegistryEntry &entry);
// The socket the window listens on; empty when the path is too long for
// one.
std::string socketPath(const std::string &folder, const RegistryEntry &entry);

// Writes the entry whole: readers see the old one or the new one.
bool writeEntry(const std::string &folder, const RegistryEntry &entry);
// The entry's file and socket.
void removeEntry(const std::string &folder, const RegistryEntry &entry);

// The entry of that window, if it is well formed, the user's own and of
// this compositor.
std::optional<RegistryEntry> readEntry(const std::string &folder, pid_t process,
                                       unsigned serial,
                                       const std::string &compositor);

// Whether the entry's process still runs (the same process, not a later
// one with its id).
bool isRunning(const RegistryEntry &entry);

// The entries of running processes, most recently active first; those of
// processes that have ended are removed.
std::vector<RegistryEntry> liveEntries(const std::string &folder,
                                       const std::string &compositor);

// A process's start time from /proc; 0 when unknown.
unsigned long long startTimeOf(pid_t process);
// Now, for `active`.
unsigned long long activityNow();
