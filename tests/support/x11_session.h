// SPDX-License-Identifier: MIT
// A client connection to a test X server: the windows on it, their
// pixels, and the user's input (XTest), as a person at that screen.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "image.h"

class X11Session {
 public:
  explicit X11Session(const std::string &display);
  ~X11Session();
  X11Session(const X11Session &) = delete;
  X11Session &operator=(const X11Session &) = delete;

  Display *display() const { return display_; }
  Window root() const;

  // Children of the root, bottom of the stack first.
  std::vector<Window> topLevels() const;
  std::vector<Window> windowsTitled(const std::string &title) const;
  std::string title(Window window) const;
  std::string windowClass(Window window) const;
  // A CARDINAL property's values; empty when the window has none.
  std::vector<unsigned long> cardinals(Window window,
                                       const std::string &property) const;
  bool isViewable(Window window) const;

  // The one viewable window with this title, waiting up to 10 s; None if
  // it does not appear.
  Window waitForWindow(const std::string &title) const;

  // The window's pixels as on the screen; parts off the screen are black.
  Image grab(Window window) const;

  struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
  };
  // Position on the screen and size.
  Rect geometry(Window window) const;

  // The user's hand, through XTest: a left click, or a key pressed and
  // released, with the pointer at a point of the screen.
  void movePointer(int x, int y) const;
  void click(int x, int y) const;
  void pressKey(unsigned long keysym, int x, int y) const;

  // Asks the window to close, as a window manager's close button does.
  void requestClose(Window window) const;

  // Starts noting top-level windows that any client creates, and the
  // requests to a window manager to activate a window (_NET_ACTIVE_WINDOW);
  // the count of each since.
  void watchTopLevels() const;
  int createdTopLevels() const;
  int activationRequests(Window window) const;

  // The owner of a selection, None when it has none.
  Window selectionOwner(const std::string &selection) const;

  // A window of this client with the given title and WM_CLASS class (none
  // when empty), mapped on top, or left unmapped.
  Window createWindow(const std::string &title, const std::string &className,
                      bool mapped = true, Window parent = None) const;

  // A plain window of another client over the whole screen.
  Window createCover() const { return createWindow("cover", "Cover"); }

 private:
  Display *display_;
};
