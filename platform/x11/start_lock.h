// SPDX-License-Identifier: MIT
// The start lock on the Linux desktop (backend.h): one start at a time per
// X display, a kernel lock on a file of the display's in the user's
// runtime folder (linux/). takeStartLock reads DISPLAY; a start goes on
// without the lock when there is no display or no folder for it (the
// toolkit then says why it cannot start, or the start goes on as it would
// on its own).
#pragma once

#include <optional>
#include <string>

#include "platform/backend.h"  // takeStartLock, releaseStartLock, their patience
#include "platform/linux/start_lock_file.h"  // the display's lock file

// The display a DISPLAY value names, one name however it is written:
// the host (empty for this machine's own server, reached by its local
// socket) and the display number, without the screen. ":0", ":0.1",
// "unix:0" and "unix/:0" are all ":0"; "localhost:10" (TCP, as ssh
// forwards it) is another display. Nothing when the value names none.
std::optional<std::string> displayKey(const std::string &display);
