// SPDX-License-Identifier: MIT
// GoogleTest's start of a death test's child (CreateProcessA), made once
// more when Wine loses it before any of the child ran (lost_start.h). A
// failed start otherwise ends the whole test program with abort() (status
// 3) and its reason in the file GoogleTest has just redirected standard
// error to, so that the run's own standard error says nothing. Linked with
// --wrap=__imp_CreateProcessA: GoogleTest's call goes through this pointer.
#include <windows.h>

#include <cstdio>

#include "lost_start.h"

extern "C" {

extern decltype(&CreateProcessA) __real___imp_CreateProcessA;

static BOOL WINAPI startOnceMoreIfLost(LPCSTR program, LPSTR commandLine,
                                       LPSECURITY_ATTRIBUTES processAttributes,
                                       LPSECURITY_ATTRIBUTES threadAttributes,
                                       BOOL inheritHandles, DWORD flags,
                                       LPVOID environment, LPCSTR folder,
                                       LPSTARTUPINFOA startup,
                                       LPPROCESS_INFORMATION started) {
  for (int tries = 1;; ++tries) {
    if (__real___imp_CreateProcessA(program, commandLine, processAttributes,
                                    threadAttributes, inheritHandles, flags,
                                    environment, folder, startup, started))
      return TRUE;
    const DWORD error = GetLastError();
    if (!lostBeforeItRan(error) || tries == 2) {
      SetLastError(error);
      return FALSE;
    }
    std::fprintf(stderr,
                 "Wine lost the death test's start before any of it ran "
                 "(CreateProcessA: %lu); starting it once more\n",
                 error);
  }
}

decltype(&CreateProcessA) __wrap___imp_CreateProcessA = startOnceMoreIfLost;

}  // extern "C"
