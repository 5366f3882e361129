// SPDX-License-Identifier: MIT
// Starts Wine's desktop process, explorer.exe /desktop, as Wine starts it
// for a session's first window, and waits until it takes input, for at
// most the milliseconds given: the Wine tests' programs then find the
// desktop made. Wine's own start of it, from inside a program's first
// window, waits 10 s at most (its WaitForInputIdle); past that the program
// gets a desktop window without a display driver ("The explorer process
// failed to start"), fails to make its window, and so does every later one
// of the session. A heavily loaded machine can take longer. A start of it
// Wine loses is made once more (lost_start.h).
#include <windows.h>

#include <cstdio>
#include <cwchar>

#include "lost_start.h"

int wmain(int argc, wchar_t **argv) {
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
  return 0;
}
