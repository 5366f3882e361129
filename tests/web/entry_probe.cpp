// SPDX-License-Identifier: MIT
// The web entry's stand-ins, printed for the browser test: the argument
// vector WinMain builds for main from the page's address, and whether a
// window of the toolkit's class is found.
#include <windows.h>

#include <cstdio>

#include "arguments.h"
#include "platform/window_class.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPWSTR commandLine, int) {
  char *argv[3];
  const int argc = app::makeArgumentVector(commandLine, argv);
  for (int i = 0; i < argc; ++i) std::printf("argv[%d] %s\n", i, argv[i]);
  std::printf("window %s\n",
              FindWindowW(kToolkitWindowClassW, nullptr) ? "found" : "none");
  std::printf("foreground %d\n", SetForegroundWindow(nullptr));
  return 0;
}
