// SPDX-License-Identifier: MIT
// A client connection to a test X server: the windows on it, their
// pixels, and the user's input (XTest), as a person at that screen, on a
// bare server or under a desktop (see desktop.h).
#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <vector>

#include "image.h"

// The screen a person sees and uses a display on: its own, or, for the
// Xwayland of a compositor on its X11 backend (weston, sway in a test's
// Xvfb), that X server's, where the compositor shows its output in a
// window and takes its input from. Input then goes there through XTest
// (never to Xwayland itself: without a seat of its own it crashes). Under
// sway the button, and the pointer while it is up, go through sway's own
// IPC instead: XTest's moves reach a menu there twice over; while the
// button is down, sway's IPC moves reach no client, and XTest's do.
struct HostScreen {
  std::string display;     // empty: the session's own
  int x = 0, y = 0;        // where the session's (0, 0) is on it
  std::string swaySocket;  // the pointer through swaymsg, when named
};

class X11Session {
 public:
  explicit X11Session(const std::string &display, const HostScreen &host = {});
  ~X11Session();
  X11Session(const X11Session &) = delete;
  X11Session &operator=(const X11Session &) = delete;

  Display *display() const { return display_; }
  Window root() const;

  // The top-level windows, bottom of the stack first: the children of the
  // root, each frame of a reparenting window manager (openbox, weston's,
  // kwin's with a wrapper inside) standing for the client window in it.
  std::vector<Window> topLevels() const;
  std::vector<Window> windowsTitled(const std::string &title) const;
  std::string title(Window window) const;
  std::string windowClass(Window window) const;
  // A CARDINAL property's values; empty when the window has none.
  std::vector<unsigned long> cardinals(Window window,
                                       const std::string &property) const;
  bool isViewable(Window window) const;

  // The one viewable window with this title, waiting up to 10 s (and,
  // under a compositor, until it shows the window in place); None if it
  // does not appear.
  Window waitForWindow(const std::string &title) const;

  // The window's pixels as on the screen; parts off the screen are black.
  // Read from the root where it can be (rootless Xwayland refuses that),
  // else from the window itself.
  Image grab(Window window) const;

  struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
  };
  // Position on the screen and size.
  Rect geometry(Window window) const;

  // Waits up to 10 s until the keyboard's input focus is on the window or
  // one inside it: a window manager shows a new window before it gives it
  // the focus, and a key pressed between goes elsewhere. False if the
  // focus does not come.
  bool waitForFocus(Window window) const;

  // Waits up to 10 s until a click on the window's middle reaches the
  // window, clicking there with the middle button (which the program leaves
  // alone) meanwhile: mutter 48 on X11 drops the clicks of a window's first
  // moments, and nothing it shows in X says when they end. While it waits,
  // the presses come to this client instead of the window's own (XInput 2
  // delivers them first). False if none arrives.
  bool waitForClicksToReach(Window window) const;

  // The user's hand, through XTest (see HostScreen), at a point of this
  // display's root: a left click, the left button pressed or released
  // there (a drag between), or a key pressed and released. Each returns
  // once its input has reached this display.
  void movePointer(int x, int y) const;
  void click(int x, int y) const;
  void pressButton(int x, int y) const;
  void releaseButton(int x, int y) const;
  void pressKey(unsigned long keysym, int x, int y) const;

  // Asks the window to close, as a window manager's close button does.
  void requestClose(Window window) const;

  // Starts noting top-level windows that any client creates, and the
  // requests to a window manager to activate a window (_NET_ACTIVE_WINDOW);
  // the count of each since (of the windows, those of a class).
  void watchTopLevels() const;
  int createdTopLevels(const std::string &className) const;
  int activationRequests(Window window) const;
  // The window a window manager names active on the root; None if none.
  Window activeWindow() const;

  // A window of this client with the given title and WM_CLASS class (none
  // when empty), mapped on top (once a window manager has shown it), or
  // left unmapped.
  Window createWindow(const std::string &title, const std::string &className,
                      bool mapped = true, Window parent = None) const;

  // A plain window of another client over the whole screen.
  Window createCover() const { return createWindow("cover", "Cover"); }

 private:
  // The input's server processed it; through a compositor, wait until it
  // has reached this display too.
  void sent(int x, int y, bool buttonDown) const;
  void sent(KeyCode key, bool down) const;
  // The pointer there, and the left button down or up.
  void pointerTo(int x, int y) const;
  void button(bool down) const;
  void middleClick() const;
  bool hosted() const { return host_ != display_; }
  // The window's pixels, or (asShown) those the host shows in its place.
  Image read(Window window, bool asShown) const;
  bool shownInPlace(Window window) const;
  // The viewable child of the root at a point, from the top; None if none.
  Window topLevelAt(int x, int y) const;

  Display *display_;
  Display *host_;  // display_, or the compositor's own server
  int hostX_ = 0, hostY_ = 0;
  std::string swaySocket_;
  mutable bool buttonDown_ = false;
  mutable std::optional<bool> rootReadable_;
};
