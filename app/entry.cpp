// SPDX-License-Identifier: MIT
// WinMain: the single-instance rule, then main with the argument vector.
#include <windows.h>

#include <cstdint>

#include "application.h"
#include "arguments.h"

namespace {

// The toolkit registers every window it opens under this class (the
// platform layer gives it them: platform/window_class.h).
constexpr const WCHAR *kToolkitWindowClass = TEXT("GLUT|ES");

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPWSTR commandLine, int) {
  if (HWND existing = FindWindowW(kToolkitWindowClass, nullptr)) {
    // The lowest bit brings the windows it owns forward too.
    SetForegroundWindow(
        reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(existing) | 0x01));
    return 0;
  }
  // Kept for the life of the process, as main may hand them on.
  static char *argv[3];
  const int argc = app::makeArgumentVector(commandLine, argv);
  return app::main(argc, argv);
}
