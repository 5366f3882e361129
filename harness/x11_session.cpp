// SPDX-License-Identifier: MIT
#include "x11_session.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

#include <algorithm>

#include "process.h"
#include "wait.h"

namespace {

// Windows come and go under the tests' eyes (a program that ended takes
// its windows along): a request about a window that is gone fails, and
// the calls report it, instead of the default handler ending the test.
int ignoreErrors(Display *, XErrorEvent *) { return 0; }

}  // namespace

// Two connections: display_ is the server the windows live on, host_ the one whose XTest moves the
// hand and whose screen shows the result. Without a host both are the same connection. The
// initializer of host_ reads display_, so display_ must be declared before it. Points are given in
// display_'s coordinates; hostX_ and hostY_ are added on the way to the host.
X11Session::X11Session(const std::string &display, const HostScreen &host)
    : display_(XOpenDisplay(display.c_str())),
      host_(host.display.empty() ? display_
                                 : XOpenDisplay(host.display.c_str())),
      hostX_(host.x),
      hostY_(host.y),
      swaySocket_(host.swaySocket) {
  // Xlib has one error handler for the whole process, so this covers both connections and any
  // other the test opens.
  XSetErrorHandler(ignoreErrors);
  if (host_ == nullptr && display_ != nullptr) {
    XCloseDisplay(display_);  // no hand, no session
    display_ = nullptr;
  }
}

X11Session::~X11Session() {
  // Without a host, host_ is display_ itself, and closing it here would close the same connection
  // twice.
  if (hosted() && host_ != nullptr) XCloseDisplay(host_);
  if (display_ != nullptr) XCloseDisplay(display_);
}

Window X11Session::root() const { return DefaultRootWindow(display_); }

namespace {

// In the order XQueryTree gives, bottom of the stack first, which topLevelAt and waitForWindow
// build on. A window that is gone has no children.
std::vector<Window> childrenOf(Display *display, Window window) {
  Window rootWindow = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, window, &rootWindow, &parent, &children, &count))
    return {};
  std::vector<Window> result(children, children + count);
  if (children != nullptr) XFree(children);
  return result;
}

// None for the root, or a window that is gone.
Window parentOf(Display *display, Window window) {
  Window rootWindow = 0, parent = None, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, window, &rootWindow, &parent, &children, &count))
    return None;
  if (children != nullptr) XFree(children);
  return parent;
}

bool hasWindowProperty(Display *display, Window window, Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char *data = nullptr;
  // Asks for zero bytes of the value: the type alone tells whether the property exists, as it
  // stays None where it does not.
  const bool found = XGetWindowProperty(display, window, property, 0, 0, False,
                                        AnyPropertyType, &type, &format, &count,
                                        &remaining, &data) == Success &&
                     type != None;
  if (data != nullptr) XFree(data);
  return found;
}

// The client windows at or below a window, however deep a window manager
// nests them (openbox: in a frame; kwin: in a wrapper in a frame).
void clientsBelow(Display *display, Window window, Atom wmState,
                  std::vector<Window> &clients) {
  // A window manager marks the client windows it manages with WM_STATE.
  if (hasWindowProperty(display, window, wmState)) {
    clients.push_back(window);
    // Nothing below a marked window is looked at, so a client's own inner windows are not listed
    // as clients.
    return;
  }
  for (Window inner : childrenOf(display, window))
    clientsBelow(display, inner, wmState, clients);
}

}  // namespace

std::vector<Window> X11Session::topLevels() const {
  const Atom wmState = XInternAtom(display_, "WM_STATE", False);
  // mutter 48's frames are a client's of its own, titled as the window
  // they frame, which is inside before mutter marks it managed.
  const Atom frameFor = XInternAtom(display_, "_MUTTER_FRAME_FOR", False);
  std::vector<Window> result;
  // A frame F around a managed client C yields C. A child with no WM_STATE anywhere below it, such
  // as a menu the window manager leaves alone, yields itself, unless it carries mutter's frame
  // mark.
  for (Window child : childrenOf(display_, root())) {
    std::vector<Window> clients;
    clientsBelow(display_, child, wmState, clients);
    if (clients.empty() && !hasWindowProperty(display_, child, frameFor))
      clients.push_back(child);
    result.insert(result.end(), clients.begin(), clients.end());
  }
  return result;
}

std::string X11Session::title(Window window) const {
  char *name = nullptr;
  if (!XFetchName(display_, window, &name) || name == nullptr) return {};
  std::string result = name;
  XFree(name);
  return result;
}

// The class half of WM_CLASS, not the instance name; empty where the window has none or is gone.
// Xlib allocates both strings, so both are freed.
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
  // The length counts 32-bit units, so 1 << 24 allows 64 MiB and the value comes in one read.
  if (XGetWindowProperty(display_, window,
                         XInternAtom(display_, property.c_str(), False), 0,
                         1 << 24, False, XA_CARDINAL, &type, &format, &count,
                         &remaining, &data) != Success ||
      data == nullptr)
    return {};
  // Format 32 comes as longs, whatever their width, sign-extended.
  std::vector<unsigned long> values;
  if (type == XA_CARDINAL && format == 32) {
    // The mask undoes the sign extension: a stored 0xFFFFFFFF arrives as -1 in a 64-bit long and
    // comes out as 4294967295.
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

// Viewable means that the window and all its ancestors are mapped, so a client in an unmapped
// frame does not count.
bool X11Session::isViewable(Window window) const {
  XWindowAttributes attributes;
  return XGetWindowAttributes(display_, window, &attributes) &&
         attributes.map_state == IsViewable;
}

Window X11Session::waitForWindow(const std::string &name) const {
  Window found = None;
  waitUntil([&] {
    // The loop does not stop at a match: of several windows with the title, the last one, highest
    // in the stack, is taken. On a timeout found is still None.
    for (Window window : windowsTitled(name))
      if (isViewable(window) && shownInPlace(window)) found = window;
    return found != None;
  });
  return found;
}

// A compositor shows a window mapped in X in its own time, and may place
// it elsewhere than X first had it (weston, a little later:
// docs/performance.md#seen-on-the-platforms): it is in place once its
// host's screen shows, where X has it, mostly what it holds (not all of
// it: it may draw a frame or two in between).
bool X11Session::shownInPlace(Window window) const {
  if (!hosted()) return true;
  // The same rectangle twice, from the session's own server and from the host's screen. The window
  // may change or go between the two reads, so their sizes are compared before their pixels.
  const Image own = read(window, false), shown = read(window, true);
  if (own.pixels.empty() || own.pixels.size() != shown.pixels.size())
    return false;
  size_t same = 0;
  for (size_t i = 0; i < own.pixels.size(); ++i)
    same += near(own.pixels[i], shown.pixels[i], 8);
  // Half is enough: of 300 x 200 = 60000 pixels, 30000 must match.
  return same * 2 >= own.pixels.size();
}

X11Session::Rect X11Session::geometry(Window window) const {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display_, window, &attributes)) return {};
  Rect rect{0, 0, attributes.width, attributes.height};
  Window child = 0;
  // The attributes give a position within the parent, which may be a frame, so the window's own
  // corner is translated to the root instead.
  XTranslateCoordinates(display_, window, root(), 0, 0, &rect.x, &rect.y,
                        &child);
  return rect;
}

bool X11Session::waitForFocus(Window window) const {
  return waitUntil([&] {
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    // The focus may be on a window inside the one asked about, so the search climbs from it; it
    // ends past the root, whose parent is None. None and PointerRoot are special values, not
    // windows.
    for (; focus != None && focus != PointerRoot;
         focus = parentOf(display_, focus))
      if (focus == window) return true;
    return false;
  });
}

Window X11Session::topLevelAt(int x, int y) const {
  const std::vector<Window> stack = childrenOf(display_, root());
  // From the top of the stack down, so the first hit is the window that covers the others. The far
  // edges are exclusive: x = 100 with width 50 covers 100 to 149.
  for (auto window = stack.rbegin(); window != stack.rend(); ++window) {
    XWindowAttributes a;
    if (XGetWindowAttributes(display_, *window, &a) &&
        a.map_state == IsViewable && x >= a.x && x < a.x + a.width &&
        y >= a.y && y < a.y + a.height)
      return *window;
  }
  return None;
}

// Called after each step of the left hand, with the session's coordinates and the button state
// expected. On a plain session the XSync is enough, as the server itself has then handled the
// input; a hosted one needs the wait, since the compositor passes it on later.
void X11Session::sent(int x, int y, bool buttonDown) const {
  XSync(host_, False);
  if (!hosted()) return;
  // Xwayland has it once its pointer is there, on the window the
  // compositor shows there: a window just mapped (a menu) takes input
  // only once the compositor shows it. While a button is held, the
  // compositor keeps the pointer on the window pressed.
  waitUntil(
      [&] {
        Window rootWindow = 0, child = 0;
        int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
        unsigned int mask = 0;
        // The child reported is the root's direct child under the pointer, a frame where there is
        // one, which is why it is compared with topLevelAt and not with a client window.
        XQueryPointer(display_, root(), &rootWindow, &child, &rootX, &rootY,
                      &windowX, &windowY, &mask);
        return rootX == x && rootY == y &&
               bool(mask & Button1Mask) == buttonDown &&
               (buttonDown || child == topLevelAt(x, y));
      },
      2s);  // not there by then: the caller's own wait tells what it missed
}

void X11Session::sent(KeyCode key, bool down) const {
  XSync(host_, False);
  if (!hosted()) return;
  waitUntil(
      [&] {
        char keys[32];
        XQueryKeymap(display_, keys);
        // The keymap is 256 bits, one for each keycode: keycode 111 is bit 7 of byte 13, as 13 * 8
        // + 7 = 111.
        return bool(keys[key / 8] & (1 << (key % 8))) == down;
      },
      2s);
}

void X11Session::pointerTo(int x, int y) const {
  // swaymsg moves the pointer only while no left button is held; a drag goes through XTest even
  // with a sway socket. With the host offset (100, 50) the point (10, 20) is sent as (110, 70).
  if (swaySocket_.empty() || buttonDown_) {
    XTestFakeMotionEvent(host_, -1, x + hostX_, y + hostY_, CurrentTime);
    return;
  }
  runToEnd({"swaymsg", "-s", swaySocket_,
            "seat seat0 cursor set " + std::to_string(x + hostX_) + " " +
                std::to_string(y + hostY_)});
}

void X11Session::button(bool down) const {
  // Set before the input goes out, as pointerTo chooses its way by it and movePointer tells sent()
  // which state to expect.
  buttonDown_ = down;
  if (swaySocket_.empty()) {
    XTestFakeButtonEvent(host_, Button1, down, CurrentTime);
    return;
  }
  runToEnd({"swaymsg", "-s", swaySocket_,
            std::string("seat seat0 cursor ") + (down ? "press" : "release") +
                " button1"});
}

// Leaves buttonDown_ alone and does not wait for the click to arrive: waitForClicksToReach repeats
// it and watches for the arrival itself.
void X11Session::middleClick() const {
  if (swaySocket_.empty()) {
    XTestFakeButtonEvent(host_, Button2, True, CurrentTime);
    XTestFakeButtonEvent(host_, Button2, False, CurrentTime);
    XSync(host_, False);
    return;
  }
  for (const char *action : {"press", "release"})
    runToEnd({"swaymsg", "-s", swaySocket_,
              std::string("seat seat0 cursor ") + action + " button2"});
}

namespace {

Bool isButtonPress(Display *, XEvent *event, XPointer opcode) {
  // XInput 2 events come as GenericEvent under the extension's major opcode, which the server
  // assigns at run time; the caller passes a pointer to it. Events that do not match stay in the
  // queue.
  return event->xcookie.type == GenericEvent &&
         event->xcookie.extension == *reinterpret_cast<int *>(opcode) &&
         event->xcookie.evtype == XI_ButtonPress;
}

}  // namespace

// Selects button presses on the window, then middle clicks at its centre until one is reported.
// False if XInput 2 is missing or the wait times out.
bool X11Session::waitForClicksToReach(Window window) const {
  int opcode = 0, event = 0, error = 0, major = 2, minor = 0;
  if (!XQueryExtension(display_, "XInputExtension", &opcode, &event, &error) ||
      XIQueryVersion(display_, &major, &minor) != Success)
    return false;
  // The mask has one bit for each event type: XI_ButtonPress is 4, so one byte is enough and its
  // bit 4 is set.
  unsigned char bits[XIMaskLen(XI_ButtonPress)] = {};
  XIEventMask mask{XIAllMasterDevices, sizeof bits, bits};
  XISetMask(bits, XI_ButtonPress);
  XISelectEvents(display_, window, &mask, 1);
  const Rect area = geometry(window);
  movePointer(area.x + area.width / 2, area.y + area.height / 2);
  // The clock's epoch, long past, so the first poll clicks at once; later clicks are more than 20
  // ms apart, which gives one time to arrive before the next.
  auto clicked = std::chrono::steady_clock::time_point();
  const bool reached = waitUntil([&] {
    XSync(display_, False);
    XEvent press;
    if (XCheckIfEvent(display_, &press, isButtonPress,
                      reinterpret_cast<XPointer>(&opcode))) {
      // Fetching the event's data claims it from Xlib, and what is claimed must be freed.
      if (XGetEventData(display_, &press.xcookie))
        XFreeEventData(display_, &press.xcookie);
      return true;
    }
    if (std::chrono::steady_clock::now() - clicked > 20ms) {
      middleClick();
      clicked = std::chrono::steady_clock::now();
    }
    return false;
  });
  // An empty mask ends the selection, so that clicks still on their way are no longer reported to
  // this connection.
  XIClearMask(bits, XI_ButtonPress);
  XISelectEvents(display_, window, &mask, 1);
  XSync(display_, False);
  return reached;
}

void X11Session::movePointer(int x, int y) const {
  pointerTo(x, y);
  // With the button held this expects it down, so the same call serves for a drag.
  sent(x, y, buttonDown_);
}

void X11Session::pressButton(int x, int y) const {
  movePointer(x, y);
  button(true);
  sent(x, y, true);
}

// Expects a pressButton before it: the move is awaited with the button still down, so that a drag
// reaches its end before the button goes up.
void X11Session::releaseButton(int x, int y) const {
  pointerTo(x, y);
  sent(x, y, true);
  button(false);
  sent(x, y, false);
}

void X11Session::click(int x, int y) const {
  pressButton(x, y);
  button(false);
  sent(x, y, false);
}

void X11Session::pressKey(unsigned long keysym, int x, int y) const {
  movePointer(x, y);
  // The two servers may number their keys differently, so the key is sent by the host's keycode
  // and watched for by the session's own.
  const KeyCode key = XKeysymToKeycode(host_, keysym);
  const KeyCode arriving = XKeysymToKeycode(display_, keysym);
  XTestFakeKeyEvent(host_, key, True, CurrentTime);
  sent(arriving, true);
  XTestFakeKeyEvent(host_, key, False, CurrentTime);
  sent(arriving, false);
}

Image X11Session::grab(Window window) const { return read(window, false); }

// The image has the window's full size. Pixels off the screen, or all of them if the read fails,
// keep their initial value; a window that is gone gives an empty image.
Image X11Session::read(Window window, bool asShown) const {
  const auto [x, y, width, height] = geometry(window);
  Image image{width, height, std::vector<Rgb>(size_t(width) * height)};
  // Only the part on the screen can be read.
  const int screenWidth = DisplayWidth(display_, DefaultScreen(display_));
  const int screenHeight = DisplayHeight(display_, DefaultScreen(display_));
  // A window 100 wide at x = -10 is read from screen column 0 up to 90, and column 0 lands in the
  // image's column 10.
  const int left = std::max(x, 0), top = std::max(y, 0);
  const int right = std::min(x + width, screenWidth);
  const int bottom = std::min(y + height, screenHeight);
  // XGetImage fails on an area outside the screen, so a window wholly off it is not asked for.
  if (right <= left || bottom <= top) return image;
  const auto readFrom = [&](Window from, int fromX, int fromY) {
    return XGetImage(display_, from, fromX, fromY, unsigned(right - left),
                     unsigned(bottom - top), AllPlanes, ZPixmap);
  };
  XImage *shot = nullptr;
  if (asShown) {
    shot = XGetImage(host_, DefaultRootWindow(host_), left + hostX_,
                     top + hostY_, unsigned(right - left),
                     unsigned(bottom - top), AllPlanes, ZPixmap);
  } else {
    // The first read decides for the session: if the root gives no pixels then, this and later
    // reads go to the window itself, in its own coordinates. Read from the root, the image
    // includes whatever lies over the window.
    if (rootReadable_.value_or(true)) shot = readFrom(root(), left, top);
    if (!rootReadable_) rootReadable_ = shot != nullptr;
    if (!*rootReadable_) shot = readFrom(window, left - x, top - y);
  }
  if (shot == nullptr) return image;
  for (int row = top; row < bottom; ++row)
    for (int column = left; column < right; ++column) {
      const unsigned long pixel = XGetPixel(shot, column - left, row - top);
      // Takes red from the third byte, green from the second and blue from the lowest: 0x262673
      // gives 38, 38, 115.
      image.pixels[size_t(row - y) * image.width + (column - x)] = {
          int((pixel >> 16) & 0xFF), int((pixel >> 8) & 0xFF),
          int(pixel & 0xFF)};
    }
  XDestroyImage(shot);
  return image;
}

// Has to come before the windows and requests that createdTopLevels and activationRequests count.
// The XSync makes sure the server has the selection before the caller goes on.
void X11Session::watchTopLevels() const {
  XSelectInput(display_, root(), SubstructureNotifyMask);
  XSync(display_, False);
}

// Of this class alone: window managers make windows of their own as they
// frame and activate one (kwin, mutter: mutter a window of its own class).
int X11Session::createdTopLevels(const std::string &className) const {
  XSync(display_, False);
  int created = 0;
  XEvent event;
  // Takes the events off the queue, so a call counts what came since the last one. The class is
  // read now, not at creation, when it may not be set yet; a window already gone has an empty
  // class.
  while (XCheckTypedWindowEvent(display_, root(), CreateNotify, &event))
    created += windowClass(event.xcreatewindow.window) == className;
  return created;
}

int X11Session::activationRequests(Window window) const {
  XSync(display_, False);
  const Atom activate = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
  int requests = 0;
  XEvent event;
  // These messages are sent to the root and reach this connection through watchTopLevels'
  // selection. The ones for other windows are taken off the queue too, so a later call does not
  // find them.
  while (XCheckTypedEvent(display_, ClientMessage, &event))
    if (event.xclient.message_type == activate &&
        event.xclient.window == window)
      ++requests;
  return requests;
}

Window X11Session::activeWindow() const {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char *data = nullptr;
  Window active = None;
  // The window manager keeps this property on the root. None if it is missing, not a window or
  // empty; a format 32 value is read as a long.
  if (XGetWindowProperty(display_, root(),
                         XInternAtom(display_, "_NET_ACTIVE_WINDOW", False), 0,
                         1, False, XA_WINDOW, &type, &format, &count,
                         &remaining, &data) == Success &&
      data != nullptr && count == 1)
    active = Window(*reinterpret_cast<unsigned long *>(data));
  if (data != nullptr) XFree(data);
  return active;
}

void X11Session::requestClose(Window window) const {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] =
      long(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With no event mask the message goes to the client that made the window. It only asks: the
  // program decides whether and when to close.
  XSendEvent(display_, window, False, NoEventMask, &event);
  XSync(display_, False);
}

Window X11Session::createWindow(const std::string &name,
                                const std::string &className, bool mapped,
                                Window parent) const {
  const int screen = DefaultScreen(display_);
  Window window =
      XCreateSimpleWindow(display_, parent == None ? root() : parent, 0, 0,
                          unsigned(DisplayWidth(display_, screen)),
                          unsigned(DisplayHeight(display_, screen)), 0, 0,
                          WhitePixel(display_, screen));
  XStoreName(display_, window, name.c_str());
  if (!className.empty()) {
    // XClassHint takes pointers to writable characters, so these copies must live until
    // XSetClassHint returns. Name and class are set before the window is mapped, when a window
    // manager first looks at them.
    std::string instance = "test", windowClass = className;
    XClassHint hint{instance.data(), windowClass.data()};
    XSetClassHint(display_, window, &hint);
  }
  if (mapped) {
    XMapRaised(display_, window);
    // A window manager frames and maps it in its own time: once it is
    // shown, the windows of the framing are made and announced too.
    waitUntil([&] { return isViewable(window); }, 5s);
  }
  XSync(display_, False);
  return window;
}
