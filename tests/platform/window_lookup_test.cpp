// SPDX-License-Identifier: MIT
// FindWindowW and SetForegroundWindow against real windows on our own Xvfb;
// the lookups Windows' own answers alike are window_lookup_cases.h's.
// gtest before Xlib, whose None and Bool macros clash with its names.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xatom.h>
#include <X11/Xutil.h>
// clang-format on
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "desktop.h"
#include "platform/window_class.h"
#include "platform/x11/x11_handle.h"
#include "program_driver.h"
#include "wait.h"
#include "window_lookup_cases.h"
#include "x11_session.h"
#include "xvfb.h"

namespace {

class WindowTest : public ::testing::Test {
 protected:
  // One server for the process, started on first use: the layer keeps the
  // first connection it opens. Bare, or under the window manager that
  // LIGHTING_DESKTOP names; its display empty if either did not start, and
  // then what failed, with the desktop's log, for every test's SetUp.
  struct Server {
    std::string display, error;
  };
  static const Server &server() {
    static const Server started = [] {
      // The X11 layer's lookup, whatever session the test runs in.
      setenv("LIGHTING_BACKEND", "x11", 1);
      static Xvfb xvfb;
      static std::unique_ptr<Desktop> desktop;  // gone before its server
      const std::optional<DesktopKind> kind = desktopKindUnderTest();
      Server shown{xvfb.display(), "Xvfb did not start"};
      if (!shown.display.empty() && kind && *kind != DesktopKind::bareXvfb) {
        desktop = std::make_unique<Desktop>(*kind, shown.display);
        shown = {desktop->display(), desktop->error()};
      }
      setenv("DISPLAY", shown.display.c_str(), 1);
      return shown;
    }();
    return started;
  }

  void SetUp() override {
    ASSERT_NE(server().display, "") << server().error;
    x_ = std::make_unique<X11Session>(server().display);
    ASSERT_NE(x_->display(), nullptr);
  }

  void TearDown() override {
    if (!x_ || x_->display() == nullptr) return;
    for (Window window : x_->topLevels()) XDestroyWindow(x_->display(), window);
    XSync(x_->display(), False);
  }

  // Bottom of the stack first.
  int stackPosition(Window window) const {
    const std::vector<Window> stack = x_->topLevels();
    return int(std::find(stack.begin(), stack.end(), window) - stack.begin());
  }

  std::unique_ptr<X11Session> x_;
};

class LookupTest : public WindowTest,
                   public ::testing::WithParamInterface<Lookup> {};

// Each case's windows, made one over the other; the one found, or none.
TEST_P(LookupTest, FindsTheWindowWindowsFinds) {
  std::vector<Window> made;
  for (const CaseWindow &w : GetParam().windows)
    made.push_back(x_->createWindow(w.title, w.className, w.shown));
  const HWND expected =
      GetParam().found < 0 ? nullptr : handleFromWindow(made[GetParam().found]);
  EXPECT_EQ(FindWindowW(GetParam().className, GetParam().title), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, LookupTest, ::testing::ValuesIn(lookups()),
                         [](const auto &info) { return info.param.name; });

// How deep window managers put a client: in none (the bare server), in a
// frame (openbox, xfwm4, mutter) or in a wrapper inside a frame (kwin).
struct Nesting {
  const char *name;
  friend void PrintTo(const Nesting &c, std::ostream *out) { *out << c.name; }
  int frames;  // windows without a class around the client
};

class NestedLookupTest : public WindowTest,
                         public ::testing::WithParamInterface<Nesting> {
 protected:
  Window createNested(const std::string &title) const {
    Window parent = None;
    for (int i = 0; i < GetParam().frames; ++i)
      parent = x_->createWindow("", "", true, parent);
    return x_->createWindow(title, kToolkitWindowClass, true, parent);
  }
};

TEST_P(NestedLookupTest, FindsTheToolkitWindowInsideItsFrames) {
  const Window window = createNested(kTitle);
  EXPECT_EQ(FindWindowW(kToolkitWindowClassW, nullptr),
            handleFromWindow(window));
  EXPECT_EQ(FindWindowW(nullptr, u"15 - Lighting"), handleFromWindow(window));
}

TEST_P(NestedLookupTest, FindsTheTopOneOfTwoInTheirFrames) {
  const Window lower = createNested("lower");
  const Window upper = createNested("upper");
  EXPECT_EQ(FindWindowW(kToolkitWindowClassW, nullptr),
            handleFromWindow(upper));
  EXPECT_EQ(FindWindowW(kToolkitWindowClassW, u"lower"),
            handleFromWindow(lower));
}

INSTANTIATE_TEST_SUITE_P(Frames, NestedLookupTest,
                         ::testing::Values(Nesting{"None", 0},
                                           Nesting{"Frame", 1},
                                           Nesting{"FrameAndWrapper", 2},
                                           Nesting{"ThreeDeep", 3}),
                         [](const auto &info) { return info.param.name; });

// The test stands in for a window manager's stacking list on the root
// (EWMH's _NET_CLIENT_LIST_STACKING; the desktops' own are the program
// tests'): it orders the windows it lists, and a window it does not list
// yet, being mapped, is found all the same.
class ClientListTest : public WindowTest {
 protected:
  void publish(const std::vector<Window> &stacking) const {
    std::vector<unsigned long> ids(stacking.begin(), stacking.end());
    XChangeProperty(
        x_->display(), x_->root(), list(), XA_WINDOW, 32, PropModeReplace,
        reinterpret_cast<const unsigned char *>(ids.data()), int(ids.size()));
    XSync(x_->display(), False);
  }
  void TearDown() override {
    XDeleteProperty(x_->display(), x_->root(), list());
    WindowTest::TearDown();
  }
  Atom list() const {
    return XInternAtom(x_->display(), "_NET_CLIENT_LIST_STACKING", False);
  }
  Window framed(const std::string &title) const {
    return x_->createWindow(title, kToolkitWindowClass, true,
                            x_->createWindow("", ""));
  }
};

TEST_F(ClientListTest, TheWindowManagersTopOneIsFound) {
  const Window first = framed("first");
  const Window second = framed("second");
  publish({second, first});
  EXPECT_EQ(FindWindowW(kToolkitWindowClassW, nullptr),
            handleFromWindow(first));
}

TEST_F(ClientListTest, AWindowNotListedYetIsFoundAboveTheListed) {
  const Window managed = framed("managed");
  publish({managed});
  const Window beingMapped = x_->createWindow(kTitle, kToolkitWindowClass);
  EXPECT_EQ(FindWindowW(kToolkitWindowClassW, nullptr),
            handleFromWindow(beingMapped));
  EXPECT_EQ(FindWindowW(kToolkitWindowClassW, u"managed"),
            handleFromWindow(managed));
}

// mutter 48's frames are windows of a client of its own, with a class
// and the client's title; the client inside carries WM_STATE, as every
// window manager marks the windows it manages.
TEST_F(ClientListTest, TheClientInAFrameWithAClassOfItsOwn) {
  const Window frame = x_->createWindow(kTitle, "mutter-x11-frames");
  const Window client =
      x_->createWindow(kTitle, kToolkitWindowClass, true, frame);
  const Atom state = XInternAtom(x_->display(), "WM_STATE", False);
  const long normal[] = {NormalState, None};
  XChangeProperty(x_->display(), client, state, state, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char *>(normal), 2);
  publish({client});
  EXPECT_EQ(FindWindowW(kToolkitWindowClassW, nullptr),
            handleFromWindow(client));
  EXPECT_EQ(FindWindowW(nullptr, u"15 - Lighting"), handleFromWindow(client));
}

TEST_F(ClientListTest, AnEmptyListHidesNoWindow) {
  const Window window = framed(kTitle);
  publish({});
  EXPECT_EQ(FindWindowW(kToolkitWindowClassW, nullptr),
            handleFromWindow(window));
}

// Classes no Windows window can have: the empty one.
TEST_F(WindowTest, FindsNothingForAWindowWithoutAClass) {
  x_->createWindow(kTitle, "");
  EXPECT_EQ(FindWindowW(kToolkitWindowClassW, nullptr), nullptr);
}

// Window ids of both parities: the handle's lowest bit is always free and
// the handle always names the window it was made from.
TEST_F(WindowTest, HandlesKeepTheLowestBitFree) {
  const Window first = x_->createWindow("first", kToolkitWindowClass);
  const Window second = x_->createWindow("second", kToolkitWindowClass);
  ASSERT_NE(first % 2, second % 2);
  for (auto [window, title] :
       {std::pair{first, u"first"}, {second, u"second"}}) {
    HWND handle = FindWindowW(kToolkitWindowClassW, title);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(handle) & 1, 0u);
    EXPECT_EQ(windowFromHandle(handle), window);
  }
}

// Under a window manager (twm, which stacks as asked; CTest runs these
// there too) the raise is a request the manager carries out on the frame
// in its own time: awaited.
TEST_F(WindowTest, SetForegroundWindowRaisesItAboveACoveringWindow) {
  const Window window = x_->createWindow(kTitle, kToolkitWindowClass);
  const Window cover = x_->createCover();
  ASSERT_LT(stackPosition(window), stackPosition(cover));
  EXPECT_TRUE(SetForegroundWindow(FindWindowW(kToolkitWindowClassW, nullptr)));
  EXPECT_TRUE(waitUntil(
      [&] { return stackPosition(window) > stackPosition(cover); }, 5s));
}

HWND withOwnedWindows(HWND handle) {
  return reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(handle) | 1);
}

// Under a window manager the owned window is a client in a frame of its
// own, not a child of the root.
TEST_F(WindowTest, LowestBitRaisesTheOwnedWindowsToo) {
  const Window window = x_->createWindow(kTitle, kToolkitWindowClass);
  const Window owned = x_->createWindow("dialog", "Dialog");
  XSetTransientForHint(x_->display(), owned, window);
  const Window cover = x_->createCover();
  ASSERT_LT(stackPosition(owned), stackPosition(cover));
  const HWND handle = FindWindowW(kToolkitWindowClassW, nullptr);

  EXPECT_TRUE(SetForegroundWindow(handle));
  ASSERT_TRUE(waitUntil(
      [&] { return stackPosition(window) > stackPosition(cover); }, 5s));
  EXPECT_LT(stackPosition(owned), stackPosition(cover));

  EXPECT_TRUE(SetForegroundWindow(withOwnedWindows(handle)));
  EXPECT_TRUE(waitUntil(
      [&] { return stackPosition(owned) > stackPosition(cover); }, 5s));
  EXPECT_GT(stackPosition(window), stackPosition(cover));
}

TEST_F(WindowTest, AWindowThatIsGoneIsRefusedNotFatal) {
  const Window window = x_->createWindow(kTitle, kToolkitWindowClass);
  const HWND handle = FindWindowW(kToolkitWindowClassW, nullptr);
  XDestroyWindow(x_->display(), window);
  XSync(x_->display(), False);
  EXPECT_FALSE(SetForegroundWindow(withOwnedWindows(handle)));
  EXPECT_FALSE(SetForegroundWindow(nullptr));
}

// In a fresh process each, since the layer keeps its first connection.
class NoDisplayTest : public ::testing::TestWithParam<const char *> {};

TEST_P(NoDisplayTest, FindsNothing) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("LIGHTING_BACKEND", "x11", 1);
        if (*GetParam() == '\0')
          unsetenv("DISPLAY");
        else
          setenv("DISPLAY", GetParam(), 1);
        std::exit(FindWindowW(kToolkitWindowClassW, nullptr) == nullptr &&
                          !SetForegroundWindow(withOwnedWindows(nullptr))
                      ? 0
                      : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Displays, NoDisplayTest,
                         ::testing::Values("", ":4711", "nonsense"));

}  // namespace
