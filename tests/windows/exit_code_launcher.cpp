// SPDX-License-Identifier: MIT
// Runs a Windows program and writes the exit code Windows gives it
// (GetExitCodeProcess) to a file, then ends with that code too:
//   exit_code_launcher CODE_FILE PROGRAM [ARGUMENT...]
// Wine's server kills a process whose Linux side is still ending a while
// after its last Windows thread has (Mesa's threads torn down on a loaded
// machine), so the status Linux reports can be 137 where Windows saw 0;
// the file, written before this launcher ends, holds what Windows saw.
// A start Wine loses before the program runs is made once more
// (lost_start.h).
#include <windows.h>

#include <cstdio>
#include <string>

#include "lost_start.h"

namespace {

// One argument quoted as the C runtime splits a command line again:
// backslashes are doubled before a quote only.
std::wstring quoted(const std::wstring &argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\"") == argument.npos)
    return argument;
  std::wstring out = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(2 * backslashes, L'\\');
  return out + L"\"";
}

}  // namespace

int wmain(int argc, wchar_t **argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: exit_code_launcher CODE_FILE PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  std::wstring commandLine;
  for (int i = 2; i < argc; ++i)
    commandLine += (i > 2 ? L" " : L"") + quoted(argv[i]);
  PROCESS_INFORMATION started{};
  if (!startProgram("exit_code_launcher", argv[2], commandLine, TRUE, nullptr,
                    started))
    return 127;
  CloseHandle(started.hThread);
  DWORD code = 0;
  if (WaitForSingleObject(started.hProcess, INFINITE) != WAIT_OBJECT_0 ||
      !GetExitCodeProcess(started.hProcess, &code)) {
    std::fprintf(stderr, "exit_code_launcher: no exit code: %lu\n",
                 GetLastError());
    return 127;
  }
  CloseHandle(started.hProcess);
  FILE *file = _wfopen(argv[1], L"w");
  if (file == nullptr || std::fprintf(file, "%lu\n", code) < 0 ||
      std::fclose(file) != 0) {
    std::fprintf(stderr, "exit_code_launcher: the code file not written\n");
    return 127;
  }
  return int(code);
}
