// SPDX-License-Identifier: MIT
// The argument vector the entry builds for main.
#pragma once

#include <windows.h>

namespace app {

// argv[0]: the running module's path with '/' for every '\'; argv[1]: the
// whole command line when it is not empty; then a null pointer. The
// strings are in the ANSI code page, on the heap, and never freed by the
// program. Returns argc, 1 or 2.
int makeArgumentVector(LPCWSTR commandLine, char *argv[3]);

}  // namespace app
