// SPDX-License-Identifier: MIT
// One start at a time per X display, from before the single-instance
// lookup until the start's toolkit window carries its class: a start that
// comes while another is on its way finds that start's window.
#pragma once

#include <chrono>

// The X selection whose owner holds the lock.
inline constexpr char kStartLockSelection[] = "LIGHTING_START_LOCK";

// How long a start waits for a holder that neither names a window nor
// ends (stopped, stuck) before it goes on without the lock.
inline constexpr std::chrono::seconds kStartLockPatience{5};

// Waits for the lock and takes it; goes on without it past the patience,
// or when there is no display (the toolkit then says why it cannot start).
void takeStartLock();

// Lets the next start go on; nothing if the lock is not held.
void releaseStartLock();
