// SPDX-License-Identifier: MIT
// The toolkit's class: freeglut registers its windows under "FREEGLUT";
// on the device the toolkit's top-level windows are of class "GLUT|ES",
// and a second start looks for that. This stands in for CreateWindowExA,
// through which freeglut creates all its windows, and creates each of its
// top-level windows under "GLUT|ES" instead: a class registered here as a
// copy of freeglut's (its window procedure, styles, icon and cursor). Its
// menu windows (tool windows) and its windows inside others keep
// freeglut's class, so that a lookup finds the program's window and never
// a hidden menu that sits on top of it. Once the window has its class the
// start lock is released.
#include <windows.h>

#include "platform/backend.h"
#include "platform/window_class.h"
#include "user32_calls.h"

namespace {

constexpr char kFreeglutClass[] = "FREEGLUT";

bool isToolkitTopLevel(DWORD exStyle, LPCSTR className, DWORD style,
                       HWND parent) {
  // A class given as an atom is no name to compare.
  if (IS_INTRESOURCE(className) || lstrcmpA(className, kFreeglutClass) != 0)
    return false;
  return parent == nullptr && (style & WS_CHILD) == 0 &&
         (exStyle & WS_EX_TOOLWINDOW) == 0;
}

// "GLUT|ES", as a copy of freeglut's class; false if it cannot be had.
bool registerToolkitClass(HINSTANCE instance) {
  WNDCLASSEXA toolkit{};
  toolkit.cbSize = sizeof toolkit;
  if (GetClassInfoExA(instance, kToolkitWindowClass, &toolkit)) return true;
  WNDCLASSEXA freeglut{};
  freeglut.cbSize = sizeof freeglut;
  if (!GetClassInfoExA(instance, kFreeglutClass, &freeglut)) return false;
  freeglut.lpszClassName = kToolkitWindowClass;
  freeglut.hInstance = instance;
  return RegisterClassExA(&freeglut) != 0;
}

HWND WINAPI createWindow(DWORD exStyle, LPCSTR className, LPCSTR windowName,
                         DWORD style, int x, int y, int width, int height,
                         HWND parent, HMENU menu, HINSTANCE instance,
                         LPVOID parameter) {
  static const auto real =
      user32Call<decltype(&CreateWindowExA)>("CreateWindowExA");
  const bool topLevel = isToolkitTopLevel(exStyle, className, style, parent);
  if (topLevel && registerToolkitClass(instance))
    className = kToolkitWindowClass;
  HWND window = real(exStyle, className, windowName, style, x, y, width, height,
                     parent, menu, instance, parameter);
  if (topLevel) releaseStartLock();
  return window;
}

}  // namespace

extern "C" {
decltype(&CreateWindowExA) __imp_CreateWindowExA = createWindow;
}
