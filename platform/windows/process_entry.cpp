// SPDX-License-Identifier: MIT
// The run-time start-up on Windows: MinGW's C run-time calls wWinMain
// (-municode) with the command line after the program name, in UTF-16, as
// the device's calls WinMain; this hands it on to the program's WinMain
// (see winmain.h), after taking the start lock, so that WinMain's lookup
// sees the window of any start still on its way. WinMain's result is the
// exit status.
#include "platform/backend.h"
#include "winmain.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previousInstance,
                    LPWSTR commandLine, int showCommand) {
  takeStartLock();  // released once the toolkit's window has its class
  return WinMain(instance, previousInstance, commandLine, showCommand);
}
