// FindWindowW and SetForegroundWindow over the X display named by DISPLAY.
// Window classes are the class part of WM_CLASS.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <string>
#include <vector>

#include "windows.h"
#include "x11_handle.h"

namespace {

// One connection for the process, opened on first use and kept, like the
// device's window manager connection.
Display *display() {
  static Display *const connection = XOpenDisplay(nullptr);
  return connection;
}

// Windows may vanish while they are looked at: X errors during a call are
// expected answers (the window is gone), not fatal to the process.
class IgnoreXErrors {
 public:
  explicit IgnoreXErrors(Display *dpy)
      : dpy_(dpy), previous_(XSetErrorHandler(ignore)) {}
  ~IgnoreXErrors() {
    XSync(dpy_, False);
    XSetErrorHandler(previous_);
  }
  IgnoreXErrors(const IgnoreXErrors &) = delete;
  IgnoreXErrors &operator=(const IgnoreXErrors &) = delete;

 private:
  static int ignore(Display *, XErrorEvent *) { return 0; }
  Display *dpy_;
  XErrorHandler previous_;
};

std::string narrow(LPCWSTR text) {
  const int size =
      WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, text, -1, out.data(), size, nullptr, nullptr);
  out.resize(std::strlen(out.c_str()));
  return out;
}

std::vector<Window> children(Display *dpy, Window parent) {
  Window root = 0, ignored = 0, *list = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(dpy, parent, &root, &ignored, &list, &count)) return {};
  std::vector<Window> result(list, list + count);
  if (list != nullptr) XFree(list);
  return result;
}

bool hasClass(Display *dpy, Window window, const std::string &className) {
  XClassHint hint{};
  if (!XGetClassHint(dpy, window, &hint)) return false;
  const bool same = hint.res_class != nullptr && className == hint.res_class;
  XFree(hint.res_name);
  XFree(hint.res_class);
  return same;
}

std::string title(Display *dpy, Window window) {
  char *name = nullptr;
  if (!XFetchName(dpy, window, &name) || name == nullptr) return {};
  std::string result = name;
  XFree(name);
  return result;
}

bool matches(Display *dpy, Window window, const std::string &className,
             const std::string *windowName) {
  return hasClass(dpy, window, className) &&
         (windowName == nullptr || title(dpy, window) == *windowName);
}

// Top-level windows are the root's children, or, under a reparenting window
// manager, the client windows one level inside its frames.
Window findTopLevel(Display *dpy, const std::string &className,
                    const std::string *windowName) {
  for (Window window : children(dpy, DefaultRootWindow(dpy))) {
    if (matches(dpy, window, className, windowName)) return window;
    for (Window inner : children(dpy, window))
      if (matches(dpy, inner, className, windowName)) return inner;
  }
  return None;
}

void raiseOwnedWindows(Display *dpy, Window owner) {
  for (Window window : children(dpy, DefaultRootWindow(dpy))) {
    Window transientFor = None;
    if (XGetTransientForHint(dpy, window, &transientFor) &&
        transientFor == owner)
      XRaiseWindow(dpy, window);
  }
}

void requestActivation(Display *dpy, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(dpy, "_NET_ACTIVE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = 1;  // source: an application
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(dpy, DefaultRootWindow(dpy), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

}  // namespace

HWND WINAPI FindWindowW(LPCWSTR className, LPCWSTR windowName) {
  Display *dpy = display();
  if (dpy == nullptr || className == nullptr) return nullptr;
  IgnoreXErrors guard(dpy);
  const std::string name = windowName ? narrow(windowName) : std::string();
  const Window found =
      findTopLevel(dpy, narrow(className), windowName ? &name : nullptr);
  return found == None ? nullptr : handleFromWindow(found);
}

BOOL WINAPI SetForegroundWindow(HWND handle) {
  Display *dpy = display();
  if (dpy == nullptr || handle == nullptr) return FALSE;
  IgnoreXErrors guard(dpy);
  const Window window = windowFromHandle(handle);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(dpy, window, &attributes)) return FALSE;
  XRaiseWindow(dpy, window);
  if (ownedWindowsRequested(handle)) raiseOwnedWindows(dpy, window);
  requestActivation(dpy, window);
  return TRUE;
}
