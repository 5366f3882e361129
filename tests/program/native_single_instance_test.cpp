// SPDX-License-Identifier: MIT
// Single instance for the real program as a native Wayland client, on the
// native desktop that LIGHTING_DESKTOP names: later starts find the first
// window through the toolkit's registry, end with status 0 and open no
// window of their own; a launcher's token brings the window forward where
// the compositor honours one (sway, set to focus on activation; kwin;
// mutter).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop.h"
#include "grey_cube.h"
#include "image.h"
#include "kwin_windows.h"
#include "launcher.h"
#include "platform/wayland/registry_lookup.h"
#include "platform/window_class.h"
#include "process.h"
#include "program_checks.h"
#include "program_driver.h"
#include "sway_commands.h"
#include "wait.h"
#include "xvfb.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr char kAppId[] = "io.github.lighting_demo.Lighting";

class NativeSingleInstanceTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(server_.display(), "") << "Xvfb did not start";
    kind_ = desktopKindUnderTest();
    ASSERT_TRUE(kind_ && isNativeWayland(*kind_))
        << "LIGHTING_DESKTOP names no native Wayland desktop";
    desktop_ = std::make_unique<Desktop>(*kind_, server_.display());
    ASSERT_EQ(desktop_->error(), "");
    ASSERT_NE(desktop_->screen(), nullptr);
    if (kind_ == DesktopKind::kwinNative) {
      kwinWindows_ = std::make_unique<KwinWindows>(desktop_->waylandDisplay());
      ASSERT_TRUE(kwinWindows_->ready()) << "kwin offers no list of windows";
    }
  }

  bool onSway() const { return kind_ == DesktopKind::swayNative; }
  // Where the compositor says which windows it has: sway, kwin.
  bool listsItsWindows() const { return onSway() || kwinWindows_; }

  // How many windows of the program's the compositor has.
  int programWindows() {
    return kwinWindows_ ? kwinWindows_->count(kAppId) : swayWindows();
  }
  // Whether the program's window is the active one, with the keyboard.
  bool programIsActive() {
    return kwinWindows_ ? kwinWindows_->active(kAppId)
                        : swayFocusesTheProgram();
  }
  // What the compositor said of its windows, for a failure's message.
  std::string windowsSaid() {
    return kwinWindows_ ? kwinWindows_->described() : swayTree();
  }

  // A start of the program, with `extra` variables beside the desktop's.
  std::unique_ptr<Process> start(const std::vector<std::string> &extra = {}) {
    std::vector<std::string> environment = desktop_->programEnvironment();
    environment.insert(environment.end(), extra.begin(), extra.end());
    const fs::path log =
        scratch_.path() / ("start" + std::to_string(++starts_) + ".log");
    logs_.push_back(log);
    return std::make_unique<Process>(std::vector<std::string>{programPath()},
                                     "", log, environment);
  }

  std::string said() const {
    std::string all;
    for (const fs::path &log : logs_) all += runToEnd({"cat", log}).output;
    return all;
  }

  // Until the lit cube shows on the output.
  bool waitForCube() const {
    X11Session::Rect cube;
    return waitUntil(
        [&] { return showsGreyCube(desktop_->screen()->grab(), cube); });
  }

  // sway's own word on its windows, and its commands (sway_commands.h).
  Finished swaymsg(const std::vector<std::string> &arguments) const {
    return ::swaymsg(*desktop_, arguments);
  }
  std::string swayTree() const { return swaymsg({"-t", "get_tree"}).output; }

  // How many of the program's windows sway has.
  int swayWindows() const { return ::swayWindows(*desktop_, kAppId); }

  // Whether sway's focused window is the program's: the focused node's
  // own part of the tree names its app_id before the next node begins.
  bool swayFocusesTheProgram() const {
    const std::string tree = swayTree();
    const size_t focused = tree.find("\"focused\": true");
    if (focused == std::string::npos) return false;
    const size_t app = tree.find("\"app_id\": ", focused);
    return app != std::string::npos &&
           tree.compare(app + 11, sizeof kAppId - 1, kAppId) == 0 &&
           tree.find("\"focused\": ", focused + 1) > app;
  }

  // The status it ended with, within the deadline; nothing if it runs on.
  static std::optional<int> ended(Process &process) {
    std::optional<int> status;
    waitUntil([&] { return (status = process.wait(0ms)).has_value(); });
    return status;
  }

  Xvfb server_{800, 600};
  ScratchDirectory scratch_;
  std::optional<DesktopKind> kind_;
  std::unique_ptr<Desktop> desktop_;          // gone before its server
  std::unique_ptr<KwinWindows> kwinWindows_;  // on kwin
  int starts_ = 0;
  std::vector<fs::path> logs_;
};

// Where the compositor has no xdg_activation_v1 (weston), the request is
// answered all the same.
TEST_F(NativeSingleInstanceTest, ASecondStartEndsWith0AndOpensNoWindow) {
  const std::unique_ptr<Process> first = start();
  ASSERT_TRUE(waitForCube()) << said();
  const std::unique_ptr<Process> second = start();
  EXPECT_EQ(ended(*second), std::optional<int>(0)) << said();
  EXPECT_EQ(first->wait(0ms), std::nullopt) << "the first one ended";
  if (listsItsWindows()) {
    EXPECT_EQ(programWindows(), 1) << windowsSaid();
  }
}

// Asked as a later start asks, through the registry on this compositor,
// the window answers once its activation request is out, rather than
// leaving the start to wait for its answer in vain.
TEST_F(NativeSingleInstanceTest, TheWindowAnswersALaterStartsRequest) {
  const std::unique_ptr<Process> first = start();
  ASSERT_TRUE(waitForCube()) << said();
  for (const std::string &variable : desktop_->programEnvironment()) {
    const size_t equals = variable.find('=');
    setenv(variable.substr(0, equals).c_str(),
           variable.substr(equals + 1).c_str(), 1);
  }
  const HWND window = findRegisteredWindow(kToolkitWindowClassW, nullptr);
  ASSERT_NE(window, nullptr) << "the window is not in the registry";
  EXPECT_TRUE(bringRegisteredWindowForward(
      reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(window) | 0x01)))
      << "no answer; the program said: " << said();
}

TEST_F(NativeSingleInstanceTest, FiveStartsAtOnceOpenOneWindow) {
  std::vector<std::unique_ptr<Process>> starts;
  for (int i = 0; i < 5; ++i) starts.push_back(start());
  int endedWith0 = 0;
  waitUntil([&] {
    endedWith0 = 0;
    for (const auto &process : starts)
      endedWith0 += process->wait(0ms) == std::optional<int>(0);
    return endedWith0 == 4;
  });
  EXPECT_EQ(endedWith0, 4) << said();
  EXPECT_TRUE(waitForCube()) << said();
  int running = 0;
  for (const auto &process : starts) running += !process->wait(0ms);
  EXPECT_EQ(running, 1) << said();
  if (listsItsWindows()) {
    EXPECT_EQ(programWindows(), 1) << windowsSaid();
  }
}

// A launcher's window over the program's takes a key and hands its token
// to a start: the program's window is the focused one once it ends, or,
// for a first start, once it shows.
struct ActivationCase {
  const char *name;
  bool secondStart;
  const char *variable;  // where the launcher puts its token
};
void PrintTo(const ActivationCase &c, std::ostream *out) { *out << c.name; }

class NativeActivationTest
    : public NativeSingleInstanceTest,
      public testing::WithParamInterface<ActivationCase> {
 protected:
  // Whether the program's window (that of `program`) has the keyboard
  // focus: the compositor's list says so where it has one; elsewhere Up,
  // pressed until it ends the program, reaches it (while the launcher has
  // the focus, Up is the launcher's). Up only once the launcher has lost
  // the focus: mutter honours a token only while its serial is that of the
  // launcher's latest key, so an Up it took before the program's request
  // would leave the window unfocused for good.
  bool focusesTheProgram(Process &program, Launcher &launcher) {
    if (listsItsWindows()) return waitUntil([&] { return programIsActive(); });
    if (!launcher.losesFocus()) return false;
    return waitUntil([&] {
      desktop_->screen()->pressKey("Up");
      return program.wait(100ms) == std::optional<int>(0);
    });
  }
};

TEST_P(NativeActivationTest, ALaunchersTokenFocusesTheWindow) {
  const bool secondStart = GetParam().secondStart;
  std::unique_ptr<Process> first;
  if (secondStart) {
    first = start();
    ASSERT_TRUE(waitForCube()) << said();
  } else {
    // A new window of the program's is not focused for being new.
    const Finished rule =
        swaymsg({"no_focus", std::string("[app_id=\"") + kAppId + "\"]"});
    ASSERT_EQ(rule.status, 0) << rule.output << rule.errors;
  }
  Launcher launcher(desktop_->waylandDisplay());
  ASSERT_TRUE(launcher.ready());
  ASSERT_TRUE(launcher.hasFocus()) << "the launcher has no focus";
  const std::string token = launcher.tokenForAKeyPress(*desktop_->screen());
  ASSERT_NE(token, "") << "no token for a key press";
  const std::unique_ptr<Process> started =
      start({std::string(GetParam().variable) + "=" + token});
  if (secondStart) {
    EXPECT_EQ(ended(*started), std::optional<int>(0)) << said();
  } else {
    ASSERT_TRUE(waitUntil([&] { return programWindows() == 1; })) << said();
  }
  EXPECT_TRUE(focusesTheProgram(secondStart ? *first : *started, launcher))
      << (listsItsWindows() ? windowsSaid() : said());
}

INSTANTIATE_TEST_SUITE_P(
    Starts, NativeActivationTest,
    testing::Values(ActivationCase{"FirstStart", false, "XDG_ACTIVATION_TOKEN"},
                    ActivationCase{"FirstStartWithAStartupId", false,
                                   "DESKTOP_STARTUP_ID"},
                    ActivationCase{"SecondStart", true, "XDG_ACTIVATION_TOKEN"},
                    ActivationCase{"SecondStartWithAStartupId", true,
                                   "DESKTOP_STARTUP_ID"}),
    [](const testing::TestParamInfo<ActivationCase> &info) {
      return info.param.name;
    });

}  // namespace
