// SPDX-License-Identifier: MIT
// Using the running program as a person at its screen would: its window,
// its pop-up menu, and how its cube looks.
#pragma once

#include <string>
#include <utility>

#include "image.h"
#include "x11_session.h"

inline const std::string kTitle = "15 - Lighting";
inline const std::string kMenuTitle = "freeglut menu";

// How the cube's pixels look: the grey material under the bluish light
// has every channel lit and blue > green > red, whatever the face's angle;
// colour material gives pure red, green or blue.
struct Look {
  int black = 0, grey = 0, pure = 0, other = 0;
};
Look lookOf(const Image &image);

// Waits for the whole cube to take on one look or the other.
bool waitForGrey(const X11Session &x, Window window);
bool waitForColors(const X11Session &x, Window window);

// What a step below waited for and did not see; empty when all went well.
using Failure = std::string;

// A click in the middle of the window, and the pop-up menu that opens
// there with its corner at the pointer, once it is painted over the cube.
// The pointer stays where it clicked, as a hand that has not moved on.
Failure openMenu(const X11Session &x, Window window, Window &menu);

// The middle of entry `index` (from 0 at the top) of a menu of `count`
// entries, on the screen.
std::pair<int, int> entryMiddle(const X11Session::Rect &menu, int index,
                                int count = 2);

// Waits for the entry to be lit, as freeglut lights the entry under the
// pointer.
Failure waitForEntryLit(const X11Session &x, Window menu, int index,
                        int count = 2);

// The pointer onto entry `index` of an open menu, the entry lit, a click
// there, and the menu closing.
Failure chooseEntry(const X11Session &x, Window menu, int index, int count = 2);

// Opens the menu and chooses "Color Material".
Failure chooseColorMaterial(const X11Session &x, Window window);
