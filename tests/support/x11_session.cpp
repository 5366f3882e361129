// SPDX-License-Identifier: MIT
#include "x11_session.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>

#include "wait.h"

namespace {

// Windows come and go under the tests' eyes (a program that ended takes
// its windows along): a request about a window that is gone fails, and
// the calls report it, instead of the default handler ending the test.
int ignoreErrors(Display *, XErrorEvent *) { return 0; }

}  // namespace

X11Session::X11Session(const std::string &display)
    : display_(XOpenDisplay(display.c_str())) {
  // The handler is one for the whole process, so it covers other Xlib connections too.
  XSetErrorHandler(ignoreErrors);
}

X11Session::~X11Session() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

Window X11Session::root() const { return DefaultRootWindow(display_); }

// Direct children of the root, lowest in the stacking order first; empty if the query fails.
std::vector<Window> X11Session::topLevels() const {
  Window rootWindow = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display_, root(), &rootWindow, &parent, &children, &count))
    return {};
  std::vector<Window> result(children, children + count);
  if (children != nullptr) XFree(children);
  return result;
}

std::string X11Session::title(Window window) const {
  char *name = nullptr;
  // A window that is gone and one without a name both give an empty title.
  if (!XFetchName(display_, window, &name) || name == nullptr) return {};
  std::string result = name;
  XFree(name);
  return result;
}

std::string X11Session::windowClass(Window window) const {
  XClassHint hint{};
  if (!XGetClassHint(display_, window, &hint)) return {};
  std::string result = hint.res_class ? hint.res_class : "";
  XFree(hint.res_name);
  XFree(hint.res_class);
  return result;
}

std::vector<unsigned long> X11Session::cardinals(
    Window window, const std::string &property) const {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char *data = nullptr;
  // The length is in 32-bit units, large enough to fetch the property in one request.
  if (XGetWindowProperty(display_, window,
                         XInternAtom(display_, property.c_str(), False), 0,
                         1 << 24, False, XA_CARDINAL, &type, &format, &count,
                         &remaining, &data) != Success ||
      data == nullptr)
    return {};
  // Format 32 comes as longs, whatever their width, sign-extended.
  std::vector<unsigned long> values;
  // A property of another type or format gives an empty list, like a missing one.
  if (type == XA_CARDINAL && format == 32) {
    // Where long has 64 bits, 0xFFFFFFFF arrives with all 64 bits set; the mask brings it back to
    // 4294967295.
    const auto *longs = reinterpret_cast<const unsigned long *>(data);
    for (unsigned long i = 0; i < count; ++i)
      values.push_back(longs[i] & 0xFFFFFFFFul);
  }
  XFree(data);
  return values;
}

std::vector<Window> X11Session::windowsTitled(const std::string &name) const {
  std::vector<Window> result;
  for (Window window : topLevels())
    if (title(window) == name) result.push_back(window);
  return result;
}

bool X11Session::isViewable(Window window) const {
  XWindowAttributes attributes;
  return XGetWindowAttributes(display_, window, &attributes) &&
         attributes.map_state == IsViewable;
}

Window X11Session::waitForWindow(const std::string &name) const {
  Window found = None;
  waitUntil([&] {
    // There is no break, so of several viewable matches the last, which is the topmost, wins.
    for (Window window : windowsTitled(name))
      if (isViewable(window)) found = window;
    return found != None;
  });
  return found;
}

X11Session::Rect X11Session::geometry(Window window) const {
  XWindowAttributes attributes;
  // A window that is gone gives an empty rectangle at 0, 0, and grab() then returns an empty
  // image.
  if (!XGetWindowAttributes(display_, window, &attributes)) return {};
  Rect rect{0, 0, attributes.width, attributes.height};
  Window child = 0;
  // The attributes give a position relative to the parent; translating the window's own origin
  // gives it on the root, where pointer and screen coordinates are counted.
  XTranslateCoordinates(display_, window, root(), 0, 0, &rect.x, &rect.y,
                        &child);
  return rect;
}

void X11Session::movePointer(int x, int y) const {
  // Screen -1 means the one the pointer is on.
  XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
  // Waits until the server has handled the motion, not until the program has reacted to it.
  XSync(display_, False);
}

void X11Session::click(int x, int y) const {
  // A faked button press carries no position: it lands where the pointer is.
  movePointer(x, y);
  XTestFakeButtonEvent(display_, Button1, True, CurrentTime);
  XTestFakeButtonEvent(display_, Button1, False, CurrentTime);
  XSync(display_, False);
}

void X11Session::pressKey(unsigned long keysym, int x, int y) const {
  // No modifier is pressed, so a keysym that needs Shift would arrive as the key's unshifted one.
  const KeyCode key = XKeysymToKeycode(display_, keysym);
  // When the input focus follows the pointer, the key goes to the window under it.
  movePointer(x, y);
  XTestFakeKeyEvent(display_, key, True, CurrentTime);
  XTestFakeKeyEvent(display_, key, False, CurrentTime);
  XSync(display_, False);
}

Image X11Session::grab(Window window) const {
  // The picture is cut from the root window, so whatever covers the window is in it too.
  const auto [x, y, width, height] = geometry(window);
  Image image{width, height, std::vector<Rgb>(size_t(width) * height)};
  // Only the part on the screen can be read.
  const int screenWidth = DisplayWidth(display_, DefaultScreen(display_));
  const int screenHeight = DisplayHeight(display_, DefaultScreen(display_));
  // A window at x = -5 with a width of 100 gives left = 0 and right = 95. Screen column 0 then
  // lands in image column 5, and columns 0 to 4 keep their initial value.
  const int left = std::max(x, 0), top = std::max(y, 0);
  const int right = std::min(x + width, screenWidth);
  const int bottom = std::min(y + height, screenHeight);
  if (right <= left || bottom <= top) return image;
  XImage *shot = XGetImage(display_, root(), left, top, unsigned(right - left),
                           unsigned(bottom - top), AllPlanes, ZPixmap);
  if (shot == nullptr) return image;
  for (int row = top; row < bottom; ++row)
    for (int column = left; column < right; ++column) {
      const unsigned long pixel = XGetPixel(shot, column - left, row - top);
      image.pixels[size_t(row - y) * image.width + (column - x)] = {
          int((pixel >> 16) & 0xFF), int((pixel >> 8) & 0xFF),
          int(pixel & 0xFF)};
    }
  XDestroyImage(shot);
  return image;
}

// Call this before the windows to be counted appear, since the server reports nothing from before
// the selection. createdTopLevels() depends on it, and so do activation requests sent to the root.
void X11Session::watchTopLevels() const {
  XSelectInput(display_, root(), SubstructureNotifyMask);
  XSync(display_, False);
}

int X11Session::createdTopLevels() const {
  // Brings in the events the server has already sent, as the check below does not wait for any.
  XSync(display_, False);
  int created = 0;
  XEvent event;
  // A CreateNotify is matched by its parent, here the root. Matches leave the queue, so each call
  // counts what came since the last one, windows this session made on the root included.
  while (XCheckTypedWindowEvent(display_, root(), CreateNotify, &event))
    ++created;
  return created;
}

int X11Session::activationRequests(Window window) const {
  XSync(display_, False);
  const Atom activate = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
  int requests = 0;
  XEvent event;
  // Takes every client message off the queue, also those for other windows, so a later call for
  // another window will not find them.
  while (XCheckTypedEvent(display_, ClientMessage, &event))
    if (event.xclient.message_type == activate &&
        event.xclient.window == window)
      ++requests;
  return requests;
}

Window X11Session::selectionOwner(const std::string &selection) const {
  return XGetSelectionOwner(display_,
                            XInternAtom(display_, selection.c_str(), False));
}

// Asks in the way a window manager does when its close button is pressed; the program itself
// decides whether to end.
void X11Session::requestClose(Window window) const {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] =
      long(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the message goes to the client that created the window.
  XSendEvent(display_, window, False, NoEventMask, &event);
  XSync(display_, False);
}

Window X11Session::createWindow(const std::string &name,
                                const std::string &className, bool mapped,
                                Window parent) const {
  const int screen = DefaultScreen(display_);
  // As large as the screen, on the root unless a parent is given. It belongs to this connection
  // and normally goes when the session closes it.
  Window window =
      XCreateSimpleWindow(display_, parent == None ? root() : parent, 0, 0,
                          unsigned(DisplayWidth(display_, screen)),
                          unsigned(DisplayHeight(display_, screen)), 0, 0,
                          WhitePixel(display_, screen));
  XStoreName(display_, window, name.c_str());
  if (!className.empty()) {
    // XClassHint wants writable strings, hence the local copies.
    std::string instance = "test", windowClass = className;
    XClassHint hint{instance.data(), windowClass.data()};
    XSetClassHint(display_, window, &hint);
  }
  if (mapped) XMapRaised(display_, window);
  // On return the server has handled the requests, so other connections can find the window.
  XSync(display_, False);
  return window;
}
