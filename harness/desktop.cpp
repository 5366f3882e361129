// SPDX-License-Identifier: MIT
#include "desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <link.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/stat.h>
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

// The dynamic loader the harness itself runs under (its PT_INTERP).
std::string programLoader() {
  std::string loader;
  dl_iterate_phdr(
      [](dl_phdr_info *info, size_t, void *out) {
        for (int i = 0; i < info->dlpi_phnum; ++i)
          if (info->dlpi_phdr[i].p_type == PT_INTERP)
            *static_cast<std::string *>(out) = reinterpret_cast<const char *>(
                info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
        return 1;  // the program is the first object
      },
      &loader);
  return loader;
}

// kwin_wayland carries a file capability (cap_sys_resource): where the
// capability bounding set lacks it (in a container), exec refuses the file
// with EPERM. Started through the dynamic loader it runs without it, and
// then takes its own Qt platform plugin only when told to.
bool runThroughLoader(std::vector<std::string> &command,
                      std::vector<std::string> &environment) {
  if (prctl(PR_CAPBSET_READ, CAP_SYS_RESOURCE, 0, 0, 0) == 1) return true;
  const std::string loader = programLoader();
  if (loader.empty()) return false;
  std::string program;
  std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
  for (std::string folder; program.empty() && std::getline(path, folder, ':');)
    if (access((folder + "/" + command[0]).c_str(), X_OK) == 0)
      program = folder + "/" + command[0];
  if (program.empty()) return false;
  command[0] = program;
  command.insert(command.begin(), loader);
  environment.push_back("KWIN_FORCE_OWN_QPA=1");
  return true;
}

constexpr DesktopKind kAllKinds[] = {
    DesktopKind::bareXvfb, DesktopKind::openbox,   DesktopKind::weston,
    DesktopKind::sway,     DesktopKind::kwinX11,   DesktopKind::kwinWayland,
    DesktopKind::xfwm4,    DesktopKind::mutterX11, DesktopKind::mutterWayland,
    DesktopKind::twm,
};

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
    case DesktopKind::kwinX11:
      return "KwinX11";
    case DesktopKind::kwinWayland:
      return "KwinWayland";
    case DesktopKind::xfwm4:
      return "Xfwm4";
    case DesktopKind::mutterX11:
      return "MutterX11";
    case DesktopKind::mutterWayland:
      return "MutterWayland";
    case DesktopKind::twm:
      return "Twm";
  }
  return "";
}

std::optional<DesktopKind> desktopKindUnderTest() {
  const char *named = std::getenv("LIGHTING_DESKTOP");
  const std::string name = named ? named : "xvfb";
  for (DesktopKind kind : kAllKinds) {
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
    case DesktopKind::kwinX11:
      startWindowManager({"kwin_x11", "--replace"}, xvfbDisplay);
      break;
    case DesktopKind::kwinWayland:
      startKwinWayland(xvfbDisplay);
      break;
    case DesktopKind::xfwm4:
      startWindowManager({"xfwm4", "--replace", "--sm-client-disable"},
                         xvfbDisplay);
      break;
    case DesktopKind::mutterX11:
      startWindowManager({"mutter", "--x11", "--replace", "--sm-disable"},
                         xvfbDisplay);
      break;
    case DesktopKind::mutterWayland:
      startMutterWayland(xvfbDisplay);
      break;
    case DesktopKind::twm:
      startTwm(xvfbDisplay);
      break;
  }
  startUp_ = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - started);
  // No display and no words would leave a test to find out by itself.
  if (display_.empty() && error_.empty())
    error_ = nameOf(kind) +
             " did not start, and did not say why; the end "
             "of its log:\n" +
             logTail();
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
  error_ =
      name + " did not start: " +
      (ended ? "it ended with status " + std::to_string(*ended)
             : "no " + what + " after " +
                   std::to_string(patient(kStartUpDeadline).count() / 1000) +
                   " s") +
      "; the end of its log:\n" + logTail();
  return false;
}

std::string Desktop::displayNamedInLog(const std::string &pattern) {
  const std::regex named(pattern);
  std::string display;
  waitFor("Xwayland display in its log", [&] {
    std::smatch found;
    const std::string log = contents(log_);
    if (!std::regex_search(log, found, named)) return false;
    display = found[1];
    return true;
  });
  return display;
}

std::string Desktop::logTail() const {
  const auto tailOf = [](const std::string &file) {
    std::deque<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
      lines.push_back(line);
      if (lines.size() > 20) lines.pop_front();
    }
    std::string tail;
    for (const std::string &line : lines) tail += line + "\n";
    return tail;
  };
  if (errorLog_.empty()) return tailOf(log_);
  return tailOf(log_) + "and of its standard error:\n" + tailOf(errorLog_);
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
              [&] { return windowManagerRuns(x, true); }))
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

std::vector<std::string> Desktop::environment() const {
  const std::string home = home_.path();
  return {"HOME=" + home, "XDG_CONFIG_HOME=" + home, "XDG_CACHE_HOME=" + home,
          "XDG_DATA_HOME=" + home, "XDG_RUNTIME_DIR=" + home};
}

std::vector<std::string> Desktop::environmentWithBus() {
  const std::string bus = startSessionBus();
  if (bus.empty()) return {};
  std::vector<std::string> variables = environment();
  variables.push_back(bus);
  return variables;
}

// A bus that starts no services (kglobalaccel, xfconfd, …): nothing
// outlives the desktop or writes into its folder once the test is done.
std::string Desktop::startSessionBus() {
  const fs::path socket = home_.path() / "bus",
                 config = home_.path() / "bus.conf";
  if (!write(config, "<busconfig><type>session</type><listen>unix:path=" +
                         socket.string() +
                         "</listen><policy context=\"default\">"
                         "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                         "<allow eavesdrop=\"true\"/><allow own=\"*\"/>"
                         "</policy></busconfig>\n")) {
    error_ = "could not write " + config.string();
    return "";
  }
  bus_ = std::make_unique<Process>(
      std::vector<std::string>{"dbus-daemon", "--nofork", "--nopidfile",
                               "--config-file=" + config.string()},
      "", home_.path() / "dbus.log", environment());
  // Or until it ends without one.
  waitUntil([&] { return fs::exists(socket) || bus_->wait(0ms); },
            kStartUpDeadline);
  if (!fs::exists(socket)) {
    error_ = "the session D-Bus did not start: " +
             contents(home_.path() / "dbus.log");
    return "";
  }
  return "DBUS_SESSION_BUS_ADDRESS=unix:path=" + socket.string();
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

void Desktop::startKwinWayland(const std::string &xvfbDisplay) {
  const ScreenSize size = screenSizeOf(xvfbDisplay);
  const fs::path home = home_.path();
  const fs::path script = home / "name-display", named = home / "display";
  // kwin starts the programs it is given once Xwayland runs, with its
  // DISPLAY: one that writes it down.
  if (!write(script, "#!/bin/sh\necho \"$DISPLAY\" > \"" + named.string() +
                         ".part\" && mv \"" + named.string() + ".part\" \"" +
                         named.string() + "\"\n") ||
      chmod(script.c_str(), 0700) != 0) {
    error_ = "could not write " + script.string();
    return;
  }
  std::vector<std::string> variables = environmentWithBus();
  if (variables.empty()) return;
  std::vector<std::string> command = {
      "kwin_wayland",     "--x11-display",
      xvfbDisplay,        "--xwayland",
      "--socket",         "lighting-test",
      "--width",          std::to_string(size.width),
      "--height",         std::to_string(size.height),
      "--no-lockscreen",  "--no-global-shortcuts",
      "--no-kactivities", script.string()};
  if (!runThroughLoader(command, variables)) {
    error_ =
        "kwin_wayland cannot be started here: neither it nor the "
        "dynamic loader found";
    return;
  }
  log_ = home / "kwin_wayland.log";
  process_ = std::make_unique<Process>(command, xvfbDisplay, log_, variables);
  std::string display;
  if (!waitFor("Xwayland display named", [&] {
        std::istringstream line(contents(named));
        return bool(line >> display);
      }))
    return;
  if (useOutputWindow(xvfbDisplay) && passesButtonsOn(display))
    display_ = display;
}

// kwin_wayland moves its clients' pointer as soon as it shows its output,
// but passes the buttons on only a while later: a click on a window of the
// harness's own, again until the window has it.
bool Desktop::passesButtonsOn(const std::string &display) {
  X11Session session(display, host_);
  Display *host = XOpenDisplay(host_.display.c_str());
  bool passed = false;
  if (session.display() != nullptr && host != nullptr) {
    const Window probe = session.createWindow("probe", "Probe");
    XSelectInput(session.display(), probe, ButtonPressMask);
    const X11Session::Rect area = session.geometry(probe);
    XTestFakeMotionEvent(host, -1, host_.x + area.x + area.width / 2,
                         host_.y + area.y + area.height / 2, CurrentTime);
    auto clicked = std::chrono::steady_clock::time_point();
    passed = waitFor("button press passed on to a client", [&] {
      XEvent event;
      XSync(session.display(), False);
      if (XCheckWindowEvent(session.display(), probe, ButtonPressMask, &event))
        return true;
      if (std::chrono::steady_clock::now() - clicked > 100ms) {
        XTestFakeButtonEvent(host, Button1, True, CurrentTime);
        XTestFakeButtonEvent(host, Button1, False, CurrentTime);
        XSync(host, False);
        clicked = std::chrono::steady_clock::now();
      }
      return false;
    });
    XDestroyWindow(session.display(), probe);
    XSync(session.display(), False);
  } else {
    error_ = "no connection to kwin's Xwayland on " + display;
  }
  if (host != nullptr) XCloseDisplay(host);
  return passed;
}

void Desktop::startMutterWayland(const std::string &xvfbDisplay) {
  const std::vector<std::string> variables = environmentWithBus();
  if (variables.empty()) return;
  log_ = home_.path() / "mutter.log";
  process_ = std::make_unique<Process>(
      std::vector<std::string>{"mutter", "--wayland", "--nested",
                               "--wayland-display", "lighting-test",
                               "--sm-disable"},
      xvfbDisplay, log_, variables);
  // Its log names Xwayland's display as soon as it has one.
  const std::string display =
      displayNamedInLog("Using public X11 display (:[0-9]+)");
  if (display.empty()) return;
  // Its Xwayland lets in only the holders of its cookie, which it keeps in
  // its runtime folder: with the cookie, root's X clients are let in.
  std::string cookie;
  for (const auto &entry : fs::directory_iterator(home_.path()))
    if (entry.path().filename().string().starts_with(".mutter-Xwaylandauth"))
      cookie = entry.path();
  Process probe({"xhost", "+si:localuser:root"}, display, "/dev/null",
                {"XAUTHORITY=" + cookie});
  if (probe.wait(kStartUpDeadline) != 0) {
    error_ = "mutter's Xwayland on " + display +
             " did not answer; the end of its log:\n" + logTail();
    return;
  }
  if (useOutputWindow(xvfbDisplay)) display_ = display;
}

void Desktop::startWeston(const std::string &xvfbDisplay) {
  const ScreenSize size = screenSizeOf(xvfbDisplay);
  const std::string home = home_.path();
  log_ = home_.path() / "weston.log";
  errorLog_ = home_.path() / "weston.stderr";
  process_ = std::make_unique<Process>(
      std::vector<std::string>{
          "weston", "--backend=x11-backend.so", "--use-pixman", "--xwayland",
          "--socket=lighting-test", "--idle-time=0", "--no-config",
          "--width=" + std::to_string(size.width),
          "--height=" + std::to_string(size.height), "--log=" + log_},
      xvfbDisplay, errorLog_,
      std::vector<std::string>{"HOME=" + home, "XDG_CONFIG_HOME=" + home,
                               "XDG_RUNTIME_DIR=" + home});
  // Xwayland starts with its first client; the log names its display.
  const std::string display =
      displayNamedInLog("xserver listening on display (:[0-9]+)");
  if (display.empty()) return;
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
