// SPDX-License-Identifier: MIT
// A kernel lock (fcntl) on a whole file, held while the file is open. The
// kernel drops it by itself when the holder's file closes, that is when
// the process ends in any way, so a holder killed half-way leaves nothing
// behind.
#pragma once

#include <chrono>
#include <string>

// Opens the file (made 0600 if missing; never through a symbolic link)
// and waits until this process holds its lock; gives up past the patience
// or when the file cannot be had. The open file, or -1.
int takeFileLock(const std::string &path,
                 std::chrono::steady_clock::duration patience);

// Closes the file, which lets its lock go; nothing for -1.
void releaseFileLock(int file);
