// SPDX-License-Identifier: MIT
// Keys by their keysym's name, for the hands that send evdev key codes
// (virtual keyboards, kwin's fake input), under the default keymap
// (xkbcommon's: evdev rules, the us layout), which the compositors the
// tests start use too.
#pragma once

#include <string>

// The evdev code of the key that gives the keysym ("Up", "Escape", "a")
// at its first level; -1 if none does.
int evdevCodeOf(const std::string &keysym);

// The default keymap as text, for a virtual keyboard; free() it. Null if
// xkbcommon cannot make one.
char *defaultKeymapText();
