// SPDX-License-Identifier: MIT
// The output of a native Wayland desktop as a person at it sees and uses
// it: its pixels, and a hand with a pointer, its left button and a
// keyboard, in the output's pixels from its top-left corner. No Wayland
// client may read another's pixels or send it input, so each desktop has
// its own way in (desktop.h): XTest and the pixels of the Xvfb the
// compositor shows its output in (weston, mutter), or the compositor's
// own protocols and tools (sway: a virtual pointer and keyboard, and
// grim; kwin: its fake input, and the Xvfb's pixels).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "image.h"

class WaylandScreen {
 public:
  virtual ~WaylandScreen() = default;

  virtual int width() const = 0;
  virtual int height() const = 0;

  // The whole output as shown now; an empty image if it cannot be read.
  virtual Image grab() const = 0;

  // Each returns once its input is sent to the compositor.
  virtual void movePointer(int x, int y) = 0;
  virtual void pressButton(int x, int y) = 0;
  virtual void releaseButton(int x, int y) = 0;
  void click(int x, int y) {
    pressButton(x, y);
    releaseButton(x, y);
  }
  // A key pressed and released, named as xkbcommon names its keysym
  // ("Up", "Escape", "a").
  virtual void pressKey(const std::string &keysym) = 0;
  // Keys held together, pressed in order and released in reverse (a
  // desktop's shortcut: "Alt_L", "F4"); false where the hand cannot (only
  // XTest's hosted screens can).
  virtual bool pressKeys(const std::vector<std::string> &) { return false; }
  // A finger down and up at the point; false where the hand has no touch
  // (only kwin's fake input has, and the compositors nested in kwin that
  // take it from there).
  virtual bool tap(int, int) { return false; }
};

// The output that a compositor shows in a window of an X server's (its X11
// backend): XTest on that server, and the server's pixels there. Where
// the compositor moves its pointer by the X pointer's moves (weston), it
// `reenters`: each move leaves the window past its bottom-right corner
// (which must be on the X screen) and enters at the point, where the
// compositor then puts its pointer.
std::unique_ptr<WaylandScreen> hostedScreen(const std::string &xDisplay, int x,
                                            int y, int width, int height,
                                            bool reenters = false);

// sway's headless output: a zwlr_virtual_pointer_v1 of the harness's
// own for the pointer, wtype for the keys, grim for the pixels. Null
// where the compositor offers no virtual pointer.
std::unique_ptr<WaylandScreen> swayScreen(const std::string &socket,
                                          const std::string &runtimeFolder,
                                          int width, int height);

// kwin's output: its fake input for the hand, `eyes` (its output window's
// hosted screen) for the pixels and size; at `scale` device pixels per
// logical one, the unit of kwin's fake input. Null where kwin offers no
// fake input.
std::unique_ptr<WaylandScreen> kwinScreen(const std::string &socket,
                                          std::unique_ptr<WaylandScreen> eyes,
                                          double scale = 1);

// The output of a compositor nested in kwin's (at the socket), its window
// over the whole of kwin's output: `kwin` (kwinScreen's) for the hand and
// the eyes, a tap only where the nested compositor's seat has touch. Null
// where it offers no seat.
std::unique_ptr<WaylandScreen> nestedScreen(
    const std::string &socket, std::unique_ptr<WaylandScreen> kwin);
