// SPDX-License-Identifier: MIT
// What the Wine tests ask of Windows itself, from inside it:
//   window_probe cover       opens a window of another program ("Cover")
//                            and makes it the foreground one, says "ready"
//                            and runs until it is ended;
//   window_probe foreground  prints the class and title of the foreground
//                            window, a tab between.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

LRESULT CALLBACK coverProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(window, message, w, l);
}

int cover() {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = coverProcedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"Cover";
  if (!RegisterClassW(&windowClass)) return 1;
  HWND window =
      CreateWindowExW(0, L"Cover", L"cover", WS_OVERLAPPEDWINDOW, 0, 0, 640,
                      480, nullptr, nullptr, windowClass.hInstance, nullptr);
  if (window == nullptr) return 1;
  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
  std::printf("ready\n");
  std::fflush(stdout);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}

int foreground() {
  HWND window = GetForegroundWindow();
  wchar_t windowClass[256] = {}, title[256] = {};
  if (window != nullptr) {
    GetClassNameW(window, windowClass, 256);
    GetWindowTextW(window, title, 256);
  }
  std::printf("%ls\t%ls\n", windowClass, title);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t *argv[]) {
  _setmode(_fileno(stdout), _O_BINARY);  // lines end in \n alone
  if (argc == 2 && std::wcscmp(argv[1], L"cover") == 0) return cover();
  if (argc == 2 && std::wcscmp(argv[1], L"foreground") == 0)
    return foreground();
  std::fprintf(stderr, "usage: window_probe cover|foreground\n");
  return 2;
}
