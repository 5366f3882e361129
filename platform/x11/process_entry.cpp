// SPDX-License-Identifier: MIT
// The run-time start-up: the process entry on Linux, as the device's C
// run-time owns it there. It hands WinMain the command line after the
// program name, as one UTF-16 string, and exits with what WinMain returns.
// It takes the display's start lock first, so that WinMain's lookup sees
// the window of any start still on its way, and ends a launcher's startup
// sequence when WinMain returns (a start that found a window).
#include <windows.h>

#include <string>

#include "launch.h"
#include "platform/linux/utf8.h"
#include "start_lock.h"

int main(int argc, char *argv[]) {
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  std::u16string wideCommandLine = utf16FromUtf8(commandLine);
  // Any non-null value: the entry does not read it.
  static int instance;
  launchId();       // out of the environment before anything starts
  takeStartLock();  // released once the toolkit's window is named
  const int status = WinMain(reinterpret_cast<HINSTANCE>(&instance), nullptr,
                             wideCommandLine.data(), SW_SHOWDEFAULT);
  endLaunch();  // a start that opened no window ends its launch too
  return status;
}
