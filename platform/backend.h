// SPDX-License-Identifier: MIT
// What every backend gives the program: the Linux desktop (x11/, with
// linux/), Windows (windows/) and the web page (web/). A new backend is a
// folder of its own that provides each item below; docs/backends.md says
// how each backend does.
//
// 1. The Windows CE services of windows.h (GetModuleFileNameW,
//    WideCharToMultiByte, FindWindowW, SetForegroundWindow), in the
//    `platform` library. WideCharToMultiByte is shared (code_page.cpp);
//    on Windows they are the system's own and `platform` is empty.
// 2. The `platform_program` object library, linked into the program alone:
//    the process entry, the start lock, and what the backend does to the
//    toolkit (its hooks). On the web it also carries the program's size
//    options (its link options), the toolkit's menus (glut_menu.cpp) and
//    its idle loop (glut_idle.cpp): platform/web/CMakeLists.txt.
// 3. The process entry (process_entry.cpp): the system's entry point,
//    which hands WinMain the command line after the program name in
//    UTF-16, and exits with what WinMain returns.
// 4. The start lock, below: starts that come close together open one
//    window between them.
// 5. Frame pacing (frame_pacing.h, the `platform_pacing` object library),
//    where the toolkit's buffer swap may return at once: its stand-in for
//    the swap waits for the display's next refresh. The web has none: the
//    browser runs each frame at its refresh.
#pragma once

#include <chrono>

// The start lock, taken by the process entry before WinMain looks for the
// running program's window, released once the toolkit's top-level window
// carries the toolkit's class (window_class.h), or by the system when the
// process ends however it ends. The web has none: each page is a device
// of its own, and nothing is looked for.

// How long a start waits for a holder that neither names a window nor
// ends (stopped, stuck) before it goes on without the lock.
inline constexpr std::chrono::seconds kStartLockPatience{5};

// Waits for the lock and takes it; goes on without it past the patience,
// or when it cannot be had (the lookup alone then decides).
void takeStartLock();

// Lets the next start go on; nothing if this process does not hold it.
void releaseStartLock();
