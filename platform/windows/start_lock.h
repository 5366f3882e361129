// SPDX-License-Identifier: MIT
// The start lock: starts that come close together open one window between
// them. A start takes it before WinMain looks for the window and releases
// it once the toolkit's window carries its class (or ends, and the system
// releases it then).
#pragma once

// Waits for the lock, for 5 seconds at most: a holder that neither names
// its window nor ends by then holds the start back no longer.
void takeStartLock();

// Releases it, if this process holds it; again, does nothing.
void releaseStartLock();
