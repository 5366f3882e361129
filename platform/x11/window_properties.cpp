// SPDX-License-Identifier: MIT
// What a desktop reads from a top-level window of the toolkit besides its
// title: the toolkit's window class (window_class.h); the process (with the
// WM_CLIENT_MACHINE freeglut sets, a desktop can offer to end a program that
// hangs); and the cube as icon, for window managers that read no desktop
// entries.
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "launch.h"
#include "platform/window_class.h"
#include "toolkit_windows.h"
#include "window_icon.h"

namespace {

// Format 32 properties are arrays of long in Xlib, whatever its width.
const std::vector<long> &iconCardinals() {
  static const std::vector<long> cardinals = [] {
    std::vector<long> values(kWindowIconSize / 4);
    for (size_t i = 0; i < values.size(); ++i) {
      const unsigned char *bytes = &kWindowIcon[i * 4];
      values[i] =
          long(std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 |
               std::uint32_t(bytes[2]) << 16 | std::uint32_t(bytes[3]) << 24);
    }
    return values;
  }();
  return cardinals;
}

}  // namespace

void describeTopLevel(Display *display, Window window) {
  char name[] = "lighting";
  XClassHint hint{name, const_cast<char *>(kToolkitWindowClass)};
  XSetClassHint(display, window, &hint);

  char *names[] = {
      const_cast<char *>("_NET_WM_PID"), const_cast<char *>("_NET_WM_ICON"),
      const_cast<char *>("_NET_STARTUP_ID"), const_cast<char *>("UTF8_STRING")};
  Atom atoms[4] = {None, None, None, None};
  if (!XInternAtoms(display, names, 4, False, atoms)) return;
  // The launch it belongs to, for the window manager's focus rules.
  if (const std::string &id = launchId(); !id.empty())
    XChangeProperty(display, window, atoms[2], atoms[3], 8, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(id.data()),
                    int(id.size()));
  const long pid = getpid();
  XChangeProperty(display, window, atoms[0], XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char *>(&pid), 1);
  const std::vector<long> &icon = iconCardinals();
  XChangeProperty(display, window, atoms[1], XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char *>(icon.data()),
                  int(icon.size()));
}
