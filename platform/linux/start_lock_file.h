// SPDX-License-Identifier: MIT
// Where the start lock lives on Linux: one file per key (an X display, for
// x11/start_lock.cpp) in the user's runtime folder.
#pragma once

#include <optional>
#include <string>

// The lock's file for a key, in the given folder. The key is escaped so
// that any host name gives one plain file name.
std::string startLockFile(const std::string &folder, const std::string &key);

// The folder for the lock: XDG_RUNTIME_DIR where it is set (absolute), or
// else the user's own folder `lighting-<uid>` under `fallbackParent`, made
// private (0700) if missing and refused if it is not the user's own and
// private. Nothing when neither can be had.
std::optional<std::string> startLockFolder(
    const char *runtimeDirectory, const std::string &fallbackParent = "/tmp");

// The lock's file for a key in the folder that XDG_RUNTIME_DIR names (or
// the fallback); nothing when there is no folder for it.
std::optional<std::string> startLockPath(const std::string &key);
