// SPDX-License-Identifier: MIT
// Starts Wine's desktop process, explorer.exe /desktop, as Wine starts it
// for a session's first window, waits until it takes input, for at most
// the milliseconds given, says "desktop ready" and runs until it is ended:
// the Wine tests' programs then find the desktop made, and the session
// (Wine ends its desktop a few seconds after its last program) stays up
// while this runs. Wine's own start of the desktop, from inside a
// program's first window, waits 10 s at most (its WaitForInputIdle); past
// that the program gets a desktop window without a display driver ("The
// explorer process failed to start"), fails to make its window, and so
// does every later one of the session. A heavily loaded machine can take
// longer. A start of it Wine loses is made once more (lost_start.h).
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cwchar>

#include "lost_start.h"

int wmain(int argc, wchar_t **argv) {
  _setmode(_fileno(stdout), _O_BINARY);  // lines end in \n alone
  wchar_t *end = nullptr;
  const unsigned long timeout = argc == 2 ? std::wcstoul(argv[1], &end, 10) : 0;
  if (argc != 2 || end == argv[1] || *end != L'\0') {
    std::fprintf(stderr, "usage: desktop_start MILLISECONDS\n");
    return 2;
  }
  PROCESS_INFORMATION started{};
  if (!startProgram("desktop_start", L"C:\\windows\\system32\\explorer.exe",
                    L"\"C:\\windows\\system32\\explorer.exe\" /desktop", FALSE,
                    L"C:\\windows\\system32", started))
    return 1;
  CloseHandle(started.hThread);
  const DWORD waited = WaitForInputIdle(started.hProcess, timeout);
  CloseHandle(started.hProcess);
  if (waited != 0) {
    std::fprintf(stderr,
                 "desktop_start: Wine's desktop took no input within %lu ms "
                 "(WaitForInputIdle: %lu)\n",
                 timeout, waited);
    return 1;
  }
  std::printf("desktop ready\n");
  std::fflush(stdout);
  Sleep(INFINITE);
  return 0;
}
