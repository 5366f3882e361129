// SPDX-License-Identifier: MIT
// The X11 desktops: the bare Xvfb, and window managers on it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>

#include "desktop.h"
#include "desktop_parts.h"

using namespace desktop_parts;

namespace {

// A window manager names its check window on the root, and the window
// names itself (EWMH); openbox lists the windows it manages (none yet) a
// moment later, once it has taken them over: a window mapped before then
// waits seconds for its frame. xfwm4 lists none while it manages none.
bool windowManagerRuns(Display *x, bool listsClients) {
  const Atom clients = XInternAtom(x, "_NET_CLIENT_LIST", False);
  int count = 0;
  Atom *properties = XListProperties(x, DefaultRootWindow(x), &count);
  const bool listed =
      std::find(properties, properties + count, clients) != properties + count;
  if (properties != nullptr) XFree(properties);
  if (listsClients && !listed) return false;
  const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
  const auto checkWindowOf = [&](Window window) -> Window {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char *data = nullptr;
    Window named = None;
    if (XGetWindowProperty(x, window, check, 0, 1, False, XA_WINDOW, &type,
                           &format, &count, &remaining, &data) == Success &&
        data != nullptr && count == 1)
      named = Window(*reinterpret_cast<unsigned long *>(data));
    if (data != nullptr) XFree(data);
    return named;
  };
  const Window named = checkWindowOf(DefaultRootWindow(x));
  return named != None && checkWindowOf(named) == named;
}

}  // namespace

void Desktop::startOpenbox(const std::string &xvfbDisplay) {
  // Its configuration is the system's (/etc/xdg/openbox), as a new user
  // gets it; its folders are the test's, not the user's.
  log_ = home_.path() / "openbox.log";
  const std::string home = home_.path();
  process_ = std::make_unique<Process>(
      std::vector<std::string>{"openbox", "--sm-disable"}, xvfbDisplay, log_,
      std::vector<std::string>{"HOME=" + home, "XDG_CONFIG_HOME=" + home,
                               "XDG_CACHE_HOME=" + home,
                               "XDG_RUNTIME_DIR=" + home});
  Display *x = XOpenDisplay(xvfbDisplay.c_str());
  if (x == nullptr) {
    error_ = "no connection to " + xvfbDisplay;
    return;
  }
  if (waitFor("window manager on the screen",
              [&] { return windowManagerRuns(x, true); }))
    display_ = xvfbDisplay;
  XCloseDisplay(x);
}

void Desktop::startWindowManager(const std::vector<std::string> &command,
                                 const std::string &xvfbDisplay) {
  const std::vector<std::string> variables = environmentWithBus();
  if (variables.empty()) return;
  log_ = home_.path() / (command.front() + ".log");
  process_ = std::make_unique<Process>(command, xvfbDisplay, log_, variables);
  Display *x = XOpenDisplay(xvfbDisplay.c_str());
  if (x == nullptr) {
    error_ = "no connection to " + xvfbDisplay;
    return;
  }
  if (waitFor("window manager on the screen",
              [&] { return windowManagerRuns(x, false); }))
    display_ = xvfbDisplay;
  XCloseDisplay(x);
}

// twm names itself nowhere: it runs once it frames a window of the
// harness's own. It places windows where they ask (or at random), never
// where the pointer is to click, and writes with the server's own font
// (Xvfb has no other), in the C locale's one character set.
void Desktop::startTwm(const std::string &xvfbDisplay) {
  const fs::path config = home_.path() / "twmrc";
  std::string fonts;
  for (const char *font :
       {"TitleFont", "ResizeFont", "MenuFont", "IconFont", "IconManagerFont"})
    fonts += std::string(font) + " \"fixed\"\n";
  if (!write(config, "RandomPlacement\nUsePPosition \"on\"\n" + fonts)) {
    error_ = "could not write " + config.string();
    return;
  }
  log_ = home_.path() / "twm.log";
  std::vector<std::string> variables = environment();
  variables.push_back("LC_ALL=C");
  process_ = std::make_unique<Process>(
      std::vector<std::string>{"twm", "-f", config.string()}, xvfbDisplay, log_,
      variables);
  X11Session session(xvfbDisplay);
  if (session.display() == nullptr) {
    error_ = "no connection to " + xvfbDisplay;
    return;
  }
  const Window probe = session.createWindow("probe", "Probe", false);
  XMapWindow(session.display(), probe);
  XFlush(session.display());
  if (waitFor("window framed", [&] {
        Window root = None, parent = None, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(session.display(), probe, &root, &parent, &children,
                        &count))
          return false;
        if (children != nullptr) XFree(children);
        return parent != root;
      }))
    display_ = xvfbDisplay;
  XDestroyWindow(session.display(), probe);
  XSync(session.display(), False);
}
