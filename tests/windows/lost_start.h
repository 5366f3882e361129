// SPDX-License-Identifier: MIT
// Starting a Windows program under Wine on a heavily loaded machine: a
// start Wine loses before any of the program ran is made once more.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>

// Whether a failed CreateProcessW is a start Wine lost before any of the
// program ran: its Linux process died before it told Wine's server it was
// ready. Wine's server then ends the new process's first thread (made by
// the parent) with an exit code of its own, which CreateProcessW reads as
// the start's status: 0 on Wine 8, which CreateProcessW turns into
// ERROR_INTERNAL_ERROR, and 1 on Wine 10, read as STATUS_WAIT_1 and so
// ERROR_WAIT_1. Windows fails no start with either.
inline bool lostBeforeItRan(DWORD error) {
  return error == ERROR_INTERNAL_ERROR || error == ERROR_WAIT_1;
}

// Starts the program (CreateProcessW's arguments, in the folder given or
// the caller's); false, saying why on standard error after the caller's
// name, if Windows (Wine) cannot. Wine's start of a process on a heavily
// loaded machine once in many runs loses the new process before any of it
// has run, not even its libraries' entries (lostBeforeItRan()): it is
// started once more, saying so.
inline bool startProgram(const char *caller, const wchar_t *program,
                         const std::wstring &commandLine, BOOL inheritHandles,
                         const wchar_t *folder, PROCESS_INFORMATION &started) {
  for (int tries = 1;; ++tries) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    std::wstring line = commandLine;  // CreateProcessW may write to it
    if (CreateProcessW(program, line.data(), nullptr, nullptr, inheritHandles,
                       0, nullptr, folder, &startup, &started))
      return true;
    const DWORD error = GetLastError();
    if (!lostBeforeItRan(error) || tries == 2) {
      std::fprintf(stderr, "%s: CreateProcessW failed: %lu\n", caller, error);
      return false;
    }
    std::fprintf(stderr,
                 "%s: Wine lost the program's start before any of it ran "
                 "(CreateProcessW: %lu); starting it once more\n",
                 caller, error);
  }
}
