// SPDX-License-Identifier: MIT
#include "desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

#include "wait.h"

namespace {

namespace fs = std::filesystem;

// How long a desktop may take to come up, on a busy machine.
constexpr auto kStartUpDeadline = 15s;

// sway refuses to run as root: it runs as nobody, in a folder of its own.
constexpr int kSwayUser = 65534;

std::string contents(const fs::path &file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool write(const fs::path &file, const std::string &text) {
  std::ofstream out(file);
  return bool(out << text);
}

struct ScreenSize {
  int width = 0, height = 0;
};

ScreenSize screenSizeOf(const std::string &display) {
  Display *x = XOpenDisplay(display.c_str());
  if (x == nullptr) return {};
  const ScreenSize size{DisplayWidth(x, DefaultScreen(x)),
                        DisplayHeight(x, DefaultScreen(x))};
  XCloseDisplay(x);
  return size;
}

// A window manager names its check window on the root, and the window
// names itself (EWMH); openbox lists the windows it manages (none yet) a
// moment later, once it has taken them over: a window mapped before then
// waits seconds for its frame.
bool windowManagerRuns(Display *x) {
  const Atom clients = XInternAtom(x, "_NET_CLIENT_LIST", False);
  int count = 0;
  Atom *properties = XListProperties(x, DefaultRootWindow(x), &count);
  const bool listed =
      std::find(properties, properties + count, clients) != properties + count;
  if (properties != nullptr) XFree(properties);
  if (!listed) return false;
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

std::string nameOf(DesktopKind kind) {
  switch (kind) {
    case DesktopKind::bareXvfb:
      return "Xvfb";
    case DesktopKind::openbox:
      return "Openbox";
    case DesktopKind::weston:
      return "Weston";
    case DesktopKind::sway:
      return "Sway";
  }
  return "";
}

std::optional<DesktopKind> desktopKindUnderTest() {
  const char *named = std::getenv("LIGHTING_DESKTOP");
  const std::string name = named ? named : "xvfb";
  for (DesktopKind kind : {DesktopKind::bareXvfb, DesktopKind::openbox,
                           DesktopKind::weston, DesktopKind::sway}) {
    std::string lower = nameOf(kind);
    for (char &c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (name == lower) return kind;
  }
  return std::nullopt;
}

Desktop::Desktop(DesktopKind kind, const std::string &xvfbDisplay)
    : kind_(kind) {
  const auto started = std::chrono::steady_clock::now();
  if (home_.path().empty()) {
    error_ = "no folder for the desktop";
    return;
  }
  switch (kind) {
    case DesktopKind::bareXvfb:
      display_ = xvfbDisplay;
      break;
    case DesktopKind::openbox:
      startOpenbox(xvfbDisplay);
      break;
    case DesktopKind::weston:
      startWeston(xvfbDisplay);
      break;
    case DesktopKind::sway:
      startSway(xvfbDisplay);
      break;
  }
  startUp_ = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - started);
}

Desktop::~Desktop() {
  // Asked first, so that it takes its clients (Xwayland) down with it.
  if (process_) process_->stop(2s);
}

template <typename Ready>
bool Desktop::waitFor(const std::string &what, Ready ready) {
  std::optional<int> ended;
  const bool done = waitUntil(
      [&] {
        if (ready()) return true;
        ended = process_->wait(0ms);
        return ended.has_value();
      },
      kStartUpDeadline);
  if (done && !ended) return true;
  const std::string name = nameOf(kind_);
  error_ = name + " did not start: " +
           (ended ? "it ended with status " + std::to_string(*ended)
                  : "no " + what + " after " +
                        std::to_string(kStartUpDeadline.count()) + " s") +
           "; the end of its log:\n" + logTail();
  return false;
}

std::string Desktop::logTail() const {
  std::deque<std::string> lines;
  std::ifstream in(log_);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
    if (lines.size() > 20) lines.pop_front();
  }
  std::string tail;
  for (const std::string &line : lines) tail += line + "\n";
  return tail;
}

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
              [&] { return windowManagerRuns(x); }))
    display_ = xvfbDisplay;
  XCloseDisplay(x);
}

void Desktop::startWeston(const std::string &xvfbDisplay) {
  const ScreenSize size = screenSizeOf(xvfbDisplay);
  const std::string home = home_.path();
  log_ = home_.path() / "weston.log";
  process_ = std::make_unique<Process>(
      std::vector<std::string>{
          "weston", "--backend=x11-backend.so", "--use-pixman", "--xwayland",
          "--socket=lighting-test", "--idle-time=0", "--no-config",
          "--width=" + std::to_string(size.width),
          "--height=" + std::to_string(size.height), "--log=" + log_},
      xvfbDisplay, home_.path() / "weston.stderr",
      std::vector<std::string>{"HOME=" + home, "XDG_CONFIG_HOME=" + home,
                               "XDG_RUNTIME_DIR=" + home});
  // Xwayland starts with its first client; the log names its display.
  const std::regex listening("xserver listening on display (:[0-9]+)");
  std::string display;
  if (!waitFor("Xwayland display in its log", [&] {
        std::smatch found;
        const std::string log = contents(log_);
        if (!std::regex_search(log, found, listening)) return false;
        display = found[1];
        return true;
      }))
    return;
  Process probe({"xset", "q"}, display, "/dev/null");
  if (probe.wait(kStartUpDeadline) != 0) {
    error_ = "Weston's Xwayland on " + display +
             " did not answer; the end of weston's log:\n" + logTail();
    return;
  }
  if (useOutputWindow(xvfbDisplay)) display_ = display;
}

void Desktop::startSway(const std::string &xvfbDisplay) {
  const ScreenSize size = screenSizeOf(xvfbDisplay);
  const fs::path home = home_.path();
  const fs::path config = home / "config", named = home / "display";
  log_ = home / "sway.log";
  // Xwayland from the start; once root's X clients (the tests, the
  // program) may connect to it, its display and sway's IPC socket in a
  // file.
  const bool written =
      write(config,
            "xwayland force\n"
            "output X11-1 resolution " +
                std::to_string(size.width) + "x" + std::to_string(size.height) +
                " position 0 0\n"
                "exec sh -c 'xhost +si:localuser:root >/dev/null && "
                "echo \"$DISPLAY $SWAYSOCK\" > \"" +
                named.string() + ".part\" && mv \"" + named.string() +
                ".part\" \"" + named.string() + "\"'\n");
  if (!written || chown(home.c_str(), kSwayUser, kSwayUser) != 0 ||
      chown(config.c_str(), kSwayUser, kSwayUser) != 0) {
    error_ = "could not prepare sway's folder " + home.string();
    return;
  }
  // Its X11 backend, in the test's Xvfb, gives its seat a pointer and a
  // keyboard; the headless one has none, and no input reaches a client.
  process_ = std::make_unique<Process>(
      std::vector<std::string>{
          "setpriv", "--reuid=" + std::to_string(kSwayUser),
          "--regid=" + std::to_string(kSwayUser), "--clear-groups",
          "--pdeathsig=KILL",  // the change of user cleared Process's
          "sway", "--config", config.string()},
      xvfbDisplay, log_,
      std::vector<std::string>{
          "HOME=" + home.string(), "XDG_CONFIG_HOME=" + home.string(),
          "XDG_RUNTIME_DIR=" + home.string(), "WLR_BACKENDS=x11",
          "WLR_RENDERER=pixman", "WLR_LIBINPUT_NO_DEVICES=1"});
  std::string display, socket;
  if (!waitFor("Xwayland display named", [&] {
        std::istringstream line(contents(named));
        return bool(line >> display >> socket);
      }))
    return;
  if (!useOutputWindow(xvfbDisplay)) return;
  host_.swaySocket = socket;
  display_ = display;
}

// The compositor's output is its one window on the Xvfb.
bool Desktop::useOutputWindow(const std::string &xvfbDisplay) {
  X11Session outer(xvfbDisplay);
  if (outer.display() != nullptr)
    for (Window window : outer.topLevels())
      if (outer.isViewable(window)) {
        const X11Session::Rect output = outer.geometry(window);
        host_ = {xvfbDisplay, output.x, output.y, ""};
        // weston follows the pointer by its moves, and takes the first as
        // where it starts: one move, then one to the corner, where both
        // agree whatever it thought.
        outer.movePointer(output.x + 1, output.y + 1);
        outer.movePointer(output.x, output.y);
        return true;
      }
  error_ = nameOf(kind_) + " shows no output window on " + xvfbDisplay +
           "; the end of its log:\n" + logTail();
  return false;
}
