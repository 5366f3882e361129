// SPDX-License-Identifier: MIT
// A launcher's startup notification (freedesktop): a start launched with a
// startup id (DESKTOP_STARTUP_ID) ends its launch sequence, the first once
// its window maps (the window naming the launch), a second start before it
// exits, asking for the first window's activation at the launch's time.
#include <map>

#include "program_fixture.h"
// After gtest: Xlib's None and Bool macros clash with its names.
#include <X11/Xatom.h>

namespace {

// What a launcher hears on the root: the startup messages, each put
// together from its 20-byte pieces, and the activation requests' times.
class Launcher {
 public:
  explicit Launcher(Display *x) : x_(x) {
    XSelectInput(x_, DefaultRootWindow(x_),
                 PropertyChangeMask | SubstructureNotifyMask);
    XSync(x_, False);
  }

  // The ids of the launch sequences ended so far ("remove: ID=…").
  const std::vector<std::string> &ended() {
    read();
    return ended_;
  }
  // The times of the requests to activate the window so far.
  const std::vector<unsigned long> &activationTimes(Window window) {
    read();
    return activations_[window];
  }

  // The server's time now, as a launcher takes it from the event that
  // launches a program.
  Time now() const {
    const Window window =
        XCreateSimpleWindow(x_, DefaultRootWindow(x_), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(x_, window, PropertyChangeMask);
    XChangeProperty(x_, window, XA_WM_NAME, XA_STRING, 8, PropModeAppend,
                    nullptr, 0);
    XEvent event;
    XWindowEvent(x_, window, PropertyChangeMask, &event);
    XDestroyWindow(x_, window);
    return event.xproperty.time;
  }

 private:
  void read() {
    XSync(x_, False);
    const Atom begin = XInternAtom(x_, "_NET_STARTUP_INFO_BEGIN", False),
               more = XInternAtom(x_, "_NET_STARTUP_INFO", False),
               activate = XInternAtom(x_, "_NET_ACTIVE_WINDOW", False);
    XEvent event;
    while (XCheckTypedEvent(x_, ClientMessage, &event)) {
      const XClientMessageEvent &m = event.xclient;
      if (m.message_type == activate) {
        activations_[m.window].push_back(
            static_cast<unsigned long>(m.data.l[1]) & 0xFFFFFFFFul);
        continue;
      }
      if (m.message_type != begin && m.message_type != more) continue;
      std::string &text = pieces_[m.window];
      if (m.message_type == begin) text.clear();
      const std::string piece(m.data.b, 20);
      text += piece.substr(0, piece.find('\0'));
      if (piece.find('\0') != std::string::npos) {
        if (auto id = removedId(text)) ended_.push_back(*id);
        text.clear();
      }
    }
  }

  // The ID of a "remove:" message, its quotes and escapes undone.
  static std::optional<std::string> removedId(const std::string &message) {
    const std::string prefix = "remove:";
    if (message.rfind(prefix, 0) != 0) return std::nullopt;
    const size_t key = message.find("ID=", prefix.size());
    if (key == std::string::npos) return std::nullopt;
    std::string value;
    bool inQuotes = false;
    for (size_t i = key + 3; i < message.size(); ++i) {
      const char c = message[i];
      if (c == '\\' && i + 1 < message.size()) {
        value += message[++i];
      } else if (c == '"') {
        inQuotes = !inQuotes;
      } else if (c == ' ' && !inQuotes) {
        break;
      } else {
        value += c;
      }
    }
    return value;
  }

  Display *x_;
  std::map<Window, std::string> pieces_;
  std::vector<std::string> ended_;
  std::map<Window, std::vector<unsigned long>> activations_;
};

class StartupNotificationTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (HasFatalFailure()) return;
    launcher_ = std::make_unique<Launcher>(x_->display());
  }

  // The program as a launcher starts it, with its startup id.
  std::unique_ptr<Process> launch(const std::string &id) {
    std::vector<std::string> variables = environment();
    variables.push_back("DESKTOP_STARTUP_ID=" + id);
    return std::make_unique<Process>(programCommand(), desktop_->display(), "",
                                     variables);
  }

  std::string startupIdOf(Window window) const {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char *data = nullptr;
    std::string id;
    if (XGetWindowProperty(x_->display(), window,
                           XInternAtom(x_->display(), "_NET_STARTUP_ID", False),
                           0, 1024, False, AnyPropertyType, &type, &format,
                           &count, &remaining, &data) == Success &&
        data != nullptr)
      id.assign(reinterpret_cast<const char *>(data), count);
    if (data != nullptr) XFree(data);
    return id;
  }

  bool ended(const std::string &id) {
    return waitUntil([&] {
      const std::vector<std::string> &all = launcher_->ended();
      return std::find(all.begin(), all.end(), id) != all.end();
    });
  }

  std::unique_ptr<Launcher> launcher_;
};

TEST_F(StartupNotificationTest, TheFirstStartsWindowNamesItsLaunchAndEndsIt) {
  const std::string id =
      "lighting-test-first_TIME" + std::to_string(launcher_->now());
  auto first = launch(id);
  const Window window = waitForCube(*x_);
  ASSERT_NE(window, None);
  EXPECT_EQ(startupIdOf(window), id);
  EXPECT_TRUE(ended(id)) << "its launch sequence was not ended";
}

// Launched as from a launcher's click, a second start ends its own launch
// and asks for the window's activation at the click's time, which even a
// window manager that guards the focus (kwin) lets through.
TEST_F(StartupNotificationTest, ASecondStartEndsItsLaunchAndAsksAtItsTime) {
  std::unique_ptr<Process> first;
  const Window window = startAndWaitForCube(first);
  ASSERT_NE(window, None);
  const Window cover = x_->createCover();
  const Time clicked = launcher_->now();
  const std::string id = "lighting-test-second_TIME" + std::to_string(clicked);

  auto second = launch(id);
  EXPECT_EQ(second->wait(10s), 0);
  EXPECT_TRUE(ended(id)) << "its launch sequence was not ended";
  EXPECT_EQ(launcher_->activationTimes(window),
            std::vector<unsigned long>{clicked});
  const DesktopKind kind = desktop_->kind();
  if (kind == DesktopKind::weston || kind == DesktopKind::sway) return;
  EXPECT_TRUE(waitUntil([&] {
    const std::vector<Window> stack = x_->topLevels();
    return std::find(stack.begin(), stack.end(), window) >
           std::find(stack.begin(), stack.end(), cover);
  })) << "raised above the cover";
  if (kind != DesktopKind::bareXvfb) {
    EXPECT_TRUE(waitUntil([&] { return x_->activeWindow() == window; }))
        << "focused: the window manager's active window is \""
        << x_->title(x_->activeWindow()) << "\"";
  }
}

// Without a startup id, nothing is ended and the request names no time.
TEST_F(StartupNotificationTest, AStartWithoutAnIdSendsNoStartupMessage) {
  std::unique_ptr<Process> first;
  const Window window = startAndWaitForCube(first);
  ASSERT_NE(window, None);
  auto second = start();
  EXPECT_EQ(second->wait(10s), 0);
  EXPECT_EQ(launcher_->activationTimes(window), std::vector<unsigned long>{0});
  EXPECT_EQ(launcher_->ended(), std::vector<std::string>{});
}

}  // namespace
