// SPDX-License-Identifier: MIT
// The start lock a backend provides; all a backend provides: docs/backends.md.
#pragma once

#include <chrono>

// How long a start waits for a holder that neither names a window nor
// ends (stopped, stuck) before it goes on without the lock.
inline constexpr std::chrono::seconds kStartLockPatience{5};

// Waits for the lock and takes it; goes on without it past the patience,
// or when it cannot be had (the lookup alone then decides).
void takeStartLock();

// Lets the next start go on; nothing if this process does not hold it.
void releaseStartLock();
