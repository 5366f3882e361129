// SPDX-License-Identifier: MIT
// The desktops, one row each (Desktop::kinds), and what they share.
#include "desktop.h"

#include <X11/Xlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <regex>
#include <sstream>

#include "desktop_parts.h"

using namespace desktop_parts;

// Each desktop once: its kind, its name in test names (LIGHTING_DESKTOP
// gives it in lower case), and how it is started on the test's Xvfb.
const std::vector<Desktop::Kind> &Desktop::kinds() {
  using D = Desktop;
  using X = const std::string &;
  static const std::vector<Kind> all = {
      {DesktopKind::bareXvfb, "Xvfb", [](D &d, X xvfb) { d.display_ = xvfb; }},
      {DesktopKind::openbox, "Openbox",
       [](D &d, X xvfb) { d.startOpenbox(xvfb); }},
      {DesktopKind::weston, "Weston",
       [](D &d, X xvfb) { d.startWeston(xvfb); }},
      {DesktopKind::sway, "Sway", [](D &d, X xvfb) { d.startSway(xvfb); }},
      {DesktopKind::kwinX11, "KwinX11",
       [](D &d, X xvfb) {
         d.startWindowManager({"kwin_x11", "--replace"}, xvfb);
       }},
      {DesktopKind::kwinWayland, "KwinWayland",
       [](D &d, X xvfb) { d.startKwinWayland(xvfb); }},
      {DesktopKind::xfwm4, "Xfwm4",
       [](D &d, X xvfb) {
         d.startWindowManager({"xfwm4", "--replace", "--sm-client-disable"},
                              xvfb);
       }},
      {DesktopKind::mutterX11, "MutterX11",
       [](D &d, X xvfb) {
         d.startWindowManager({"mutter", "--x11", "--replace", "--sm-disable"},
                              xvfb);
       }},
      {DesktopKind::mutterWayland, "MutterWayland",
       [](D &d, X xvfb) { d.startMutterWayland(xvfb); }},
      {DesktopKind::twm, "Twm", [](D &d, X xvfb) { d.startTwm(xvfb); }},
      {DesktopKind::westonNative, "WestonNative",
       [](D &d, X xvfb) { d.startWestonNative(xvfb, "kiosk-shell.so"); }},
      // Its windows framed by their clients (weston offers no
      // xdg-decoration), placed where it chooses, on a plain grey with no
      // panel, shown and closed with no animation: nothing of its own for
      // the tests' eyes to take for theirs.
      {DesktopKind::westonDesktopNative, "WestonDesktopNative",
       [](D &d, X xvfb) {
         d.startWestonNative(xvfb, "desktop-shell.so",
                             "background-color=0xff404040\n"
                             "panel-position=none\n"
                             "startup-animation=none\n"
                             "animation=none\n"
                             "close-animation=none\n");
       }},
      {DesktopKind::swayNative, "SwayNative",
       [](D &d, X xvfb) { d.startSwayNative(xvfb, 1); }},
      {DesktopKind::mutterNative, "MutterNative",
       [](D &d, X xvfb) { d.startMutterNative(xvfb); }},
      {DesktopKind::kwinNative, "KwinNative",
       [](D &d, X xvfb) { d.startKwinNative(xvfb, 1); }},
      {DesktopKind::kwinNativeScaled, "KwinNativeScaled",
       [](D &d, X xvfb) { d.startKwinNative(xvfb, 1.5); }},
      {DesktopKind::swayNativeScaled, "SwayNativeScaled",
       [](D &d, X xvfb) { d.startSwayNative(xvfb, 2); }},
      {DesktopKind::westonInKwinNative, "WestonInKwinNative",
       [](D &d, X xvfb) { d.startWestonInKwin(xvfb); }},
      {DesktopKind::swayInKwinNative, "SwayInKwinNative",
       [](D &d, X xvfb) { d.startSwayInKwin(xvfb); }},
  };
  return all;
}

std::string nameOf(DesktopKind kind) {
  for (const Desktop::Kind &row : Desktop::kinds())
    if (row.kind == kind) return row.name;
  return "";
}

bool isNativeWayland(DesktopKind kind) {
  return kind == DesktopKind::westonNative ||
         kind == DesktopKind::westonDesktopNative ||
         kind == DesktopKind::swayNative || kind == DesktopKind::mutterNative ||
         kind == DesktopKind::kwinNative ||
         kind == DesktopKind::kwinNativeScaled ||
         kind == DesktopKind::swayNativeScaled ||
         kind == DesktopKind::westonInKwinNative ||
         kind == DesktopKind::swayInKwinNative;
}

std::optional<DesktopKind> desktopKindUnderTest() {
  const char *named = std::getenv("LIGHTING_DESKTOP");
  const std::string name = named ? named : "xvfb";
  for (const Desktop::Kind &row : Desktop::kinds()) {
    std::string lower = row.name;
    for (char &c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (name == lower) return row.kind;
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
  for (const Kind &row : kinds())
    if (row.kind == kind) row.start(*this, xvfbDisplay);
  startUp_ = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - started);
  // No display and no words would leave a test to find out by itself.
  if (display_.empty() && waylandDisplay_.empty() && error_.empty())
    error_ = nameOf(kind) +
             " did not start, and did not say why; the end "
             "of its log:\n" +
             logTail();
}

Desktop::~Desktop() {
  screen_.reset();  // its connection to the compositor first
  // Asked first, so that it takes its clients (Xwayland) down with it.
  if (process_) process_->stop(2s);
  if (outer_) outer_->stop(2s);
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

std::vector<std::string> Desktop::programEnvironment() const {
  if (waylandDisplay_.empty()) return {};
  // A Wayland session with Xwayland, as a user who forced X11 has it: the
  // tests there are the X11 path's under Xwayland.
  if (!isNativeWayland(kind_))
    return {"WAYLAND_DISPLAY=" + waylandDisplay_, "LIGHTING_BACKEND=x11"};
  return {"WAYLAND_DISPLAY=" + waylandDisplay_,
          "XDG_RUNTIME_DIR=" + home_.path().string()};
}

bool Desktop::startSwayAsNobody(const std::string &config,
                                const std::vector<std::string> &variables,
                                const std::string &xvfbDisplay) {
  const fs::path home = home_.path();
  if (chown(home.c_str(), kSwayUser, kSwayUser) != 0 ||
      chown(config.c_str(), kSwayUser, kSwayUser) != 0) {
    error_ = "could not prepare sway's folder " + home.string();
    return false;
  }
  std::vector<std::string> environment = {
      "HOME=" + home.string(), "XDG_CONFIG_HOME=" + home.string(),
      "XDG_RUNTIME_DIR=" + home.string(), "WLR_RENDERER=pixman",
      "WLR_LIBINPUT_NO_DEVICES=1"};
  environment.insert(environment.end(), variables.begin(), variables.end());
  log_ = home / "sway.log";
  process_ = std::make_unique<Process>(
      std::vector<std::string>{
          "setpriv", "--reuid=" + std::to_string(kSwayUser),
          "--regid=" + std::to_string(kSwayUser), "--clear-groups",
          "--pdeathsig=KILL",  // the change of user cleared Process's
          "sway", "--config", config},
      xvfbDisplay, log_, environment);
  return true;
}

namespace {

// Whether a server listens on the Unix socket: its file is there from its
// bind, a moment before it listens, and a client that connects in between
// is refused (under load, a program started then fell back to X11).
bool listensOn(const fs::path &socket) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (socket.native().size() >= sizeof address.sun_path) return false;
  std::strcpy(address.sun_path, socket.c_str());
  const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (client < 0) return false;
  const bool connected =
      connect(client, reinterpret_cast<const sockaddr *>(&address),
              sizeof address) == 0;
  close(client);
  return connected;
}

}  // namespace

bool Desktop::waitForSocketNamedIn(const std::string &named) {
  std::string socket;
  if (!waitFor("Wayland socket named", [&] {
        std::istringstream line(contents(named));
        return bool(line >> socket);
      }))
    return false;
  waylandDisplay_ = home_.path() / socket;
  return true;
}

bool Desktop::waitForSocket(const std::string &name) {
  const fs::path socket = home_.path() / name;
  if (!waitFor("Wayland socket " + socket.string(),
               [&] { return listensOn(socket); }))
    return false;
  waylandDisplay_ = socket;
  return true;
}
