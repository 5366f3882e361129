// SPDX-License-Identifier: MIT
// Start-up, a second start's bringing the window forward, arguments and
// closing of the real program (starts that come together:
// single_instance_test.cpp).
#include "platform/window_class.h"
#include "program_fixture.h"
// After gtest: Xlib's None and Bool macros clash with its names.
#include <X11/Xutil.h>

namespace {

TEST_F(ProgramTest, OpensItsWindowWithTheLitCube) {
  auto program = start();
  const Window window = x_->waitForWindow(kTitle);
  ASSERT_NE(window, None);
  EXPECT_EQ(x_->windowClass(window), kToolkitWindowClass);
  Image image;
  // A tiling window manager gives the window its size after it shows it:
  // the cube is drawn in the middle once the program has drawn that size.
  // mutter fades a new window in: what is awaited is the whole picture.
  const auto cubeShown = [&] {
    const Look look = lookOf(image);
    return look.grey > 1000 && look.other + look.pure == 0 &&
           look.black > look.grey && image.at(10, 10) == Rgb{0, 0, 0} &&
           image.at(image.width / 2, image.height / 2) != Rgb{0, 0, 0};
  };
  waitUntil([&] {
    image = x_->grab(window);
    return cubeShown();
  });
  const Look look = lookOf(image);
  EXPECT_GT(look.grey, 1000);
  EXPECT_EQ(look.other + look.pure, 0);
  EXPECT_GT(look.black, look.grey) << "the cube fills the middle only";
  EXPECT_EQ(image.at(10, 10), (Rgb{0, 0, 0}));
  EXPECT_NE(image.at(image.width / 2, image.height / 2), (Rgb{0, 0, 0}));
}

// What a task bar reads: the process, to offer to end it if it hangs, and
// icons of several sizes (width, height, then the pixels, each in turn).
TEST_F(ProgramTest, TellsTheDesktopItsProcessAndItsIcons) {
  auto program = start();
  const Window window = x_->waitForWindow(kTitle);
  ASSERT_NE(window, None);
  EXPECT_EQ(
      x_->cardinals(window, "_NET_WM_PID"),
      std::vector<unsigned long>{static_cast<unsigned long>(program->pid())});
  const std::vector<unsigned long> icons =
      x_->cardinals(window, "_NET_WM_ICON");
  std::vector<unsigned long> sizes;
  for (size_t at = 0; at + 2 <= icons.size();
       at += 2 + icons[at] * icons[at + 1]) {
    EXPECT_EQ(icons[at], icons[at + 1]) << "square";
    sizes.push_back(icons[at]);
    ASSERT_LE(at + 2 + icons[at] * icons[at + 1], icons.size());
    const unsigned long middle =
        icons[at + 2 + icons[at] * (icons[at + 1] / 2) + icons[at] / 2];
    EXPECT_EQ(middle >> 24, 0xFFu) << "the cube is opaque in the middle";
    EXPECT_EQ(icons[at + 2] >> 24, 0u) << "its corner is transparent";
  }
  EXPECT_EQ(sizes, (std::vector<unsigned long>{48, 64, 128}));
}

TEST_F(ProgramTest, ClosingTheWindowEndsWithStatusZero) {
  std::unique_ptr<Process> program;
  const Window window = startAndWaitForCube(program);
  ASSERT_NE(window, None);
  x_->requestClose(window);
  EXPECT_EQ(program->wait(10s), 0);
}

// Whose window it is does not matter: any window of the toolkit's class.
struct FirstWindow {
  const char *name;
  friend void PrintTo(const FirstWindow &c, std::ostream *out) {
    *out << c.name;
  }
  bool ownProgram;
};

class SecondStartTest : public ProgramTest,
                        public ::testing::WithParamInterface<FirstWindow> {};

TEST_P(SecondStartTest, RaisesTheWindowThereAndOpensNone) {
  std::unique_ptr<Process> first;
  const Window window =
      GetParam().ownProgram
          ? startAndWaitForCube(first)
          : x_->createWindow("another demo", kToolkitWindowClass);
  ASSERT_NE(window, None);
  const Window cover = x_->createCover();
  x_->watchTopLevels();

  auto second = start();
  EXPECT_EQ(second->wait(10s), 0);
  EXPECT_EQ(x_->createdTopLevels(kToolkitWindowClass), 0);
  EXPECT_EQ(x_->activationRequests(window), 1)
      << "the window manager is asked to activate it";
  // What the desktop does with the request, as the table in
  // docs/desktops.md says: the X server alone raises the window; the window
  // managers raise and focus it; weston and sway keep the stacking as it was
  // (sway marks the window urgent), and so does kwin for a request that names
  // no time (a start without a launcher's startup id:
  // startup_notification_test.cpp).
  const DesktopKind kind = desktop_->kind();
  const bool raises =
      kind != DesktopKind::weston && kind != DesktopKind::sway &&
      kind != DesktopKind::kwinX11 && kind != DesktopKind::kwinWayland;
  // The focus is the program's: mutter at times gives none to the test's
  // stand-in for another program, a window that answers nothing.
  const bool focuses =
      raises && kind != DesktopKind::bareXvfb && GetParam().ownProgram;
  if (raises) {
    // A window manager restacks it when it has handled the requests.
    EXPECT_TRUE(waitUntil([&] {
      const std::vector<Window> stack = x_->topLevels();
      return std::find(stack.begin(), stack.end(), window) >
             std::find(stack.begin(), stack.end(), cover);
    })) << "raised above the cover";
  }
  if (focuses) {
    EXPECT_TRUE(waitUntil([&] { return x_->activeWindow() == window; }))
        << "focused: the window manager's active window is \""
        << x_->title(x_->activeWindow()) << "\"";
  }
  if (first) {
    EXPECT_FALSE(first->wait(0ms).has_value()) << "the first runs on";
  }
}

INSTANTIATE_TEST_SUITE_P(Owners, SecondStartTest,
                         ::testing::Values(FirstWindow{"ThisProgram", true},
                                           FirstWindow{"AnotherProgram",
                                                       false}),
                         [](const auto &info) { return info.param.name; });

// The command line reaches the toolkit whole, as argv[1]: "-iconic" alone
// is the toolkit's option; followed by a word it is one unknown argument;
// and the arguments are joined with a space between them, so "-ico" and
// "nic" do not make the option.
struct CommandLine {
  const char *name;
  friend void PrintTo(const CommandLine &c, std::ostream *out) {
    *out << c.name;
  }
  std::vector<std::string> arguments;
  int initialState;
};

class CommandLineTest : public ProgramTest,
                        public ::testing::WithParamInterface<CommandLine> {};

TEST_P(CommandLineTest, ReachesTheToolkitAsOneArgument) {
  auto program = start(GetParam().arguments);
  // A window manager keeps an iconic window off the screen.
  Window window = None;
  ASSERT_TRUE(waitUntil([&] {
    const std::vector<Window> windows = x_->windowsTitled(kTitle);
    window = windows.empty() ? None : windows.front();
    return window != None;
  }));
  XWMHints *hints = XGetWMHints(x_->display(), window);
  ASSERT_NE(hints, nullptr);
  EXPECT_TRUE(hints->flags & StateHint);
  EXPECT_EQ(hints->initial_state, GetParam().initialState);
  XFree(hints);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineTest,
    ::testing::Values(
        CommandLine{"None", {}, NormalState},
        CommandLine{"ToolkitOption", {"-iconic"}, IconicState},
        CommandLine{"OptionAndWord", {"-iconic", "extra"}, NormalState},
        CommandLine{"OptionSplitInTwo", {"-ico", "nic"}, NormalState},
        CommandLine{"OptionAndEmpty", {"-iconic", ""}, NormalState}),
    [](const auto &info) { return info.param.name; });

}  // namespace
