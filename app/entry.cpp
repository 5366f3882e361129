// WinMain: the single-instance rule and the argument vector for main.
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "lighting.h"

namespace {

// The toolkit registers every window it opens under this class.
constexpr const WCHAR *kToolkitWindowClass = TEXT("GLUT|ES");

// One heap string in the ANSI code page, sized as the conversion reports;
// kept for the life of the process.
char *toAnsi(const WCHAR *text) {
  const int size =
      WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  char *converted = static_cast<char *>(std::malloc(size));
  WideCharToMultiByte(CP_ACP, 0, text, -1, converted, size, nullptr, nullptr);
  return converted;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPWSTR commandLine, int) {
  if (HWND existing = FindWindowW(kToolkitWindowClass, nullptr)) {
    // The lowest bit brings the windows it owns forward too.
    SetForegroundWindow(
        reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(existing) | 0x01));
    return 0;
  }

  WCHAR modulePath[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, modulePath, MAX_PATH);
  // The path with its terminator (a truncated path ends in one too).
  WCHAR path[MAX_PATH] = {};
  std::memcpy(path, modulePath,
              (length < MAX_PATH ? length + 1 : MAX_PATH) * sizeof(WCHAR));
  for (DWORD i = 0; i < length; ++i)
    if (path[i] == u'\\') path[i] = u'/';

  static char *argv[3] = {};
  int argc = 1;
  argv[0] = toAnsi(path);
  char *arguments = toAnsi(commandLine);
  if (std::strcmp(arguments, "") != 0) {
    argv[1] = arguments;
    argc = 2;
  }
  return app::main(argc, argv);
}
