// SPDX-License-Identifier: MIT
// What the layer knows of the toolkit's windows, from the calls it stands
// in for: which of them are its pop-up menus; and what it gives them.
#pragma once

#include <X11/Xlib.h>

#include <span>

// The menus' windows (menu_windows.cpp), as the toolkit creates and
// destroys them.
void rememberMenuWindow(Window window);
void forgetMenuWindow(Window window);
bool isMenuWindow(Window window);
// Every menu window the toolkit has and has not destroyed.
std::span<const Window> menuWindows();

// As a menu maps, and after each of its swaps: its second paint once it
// has opened (menu_paint.cpp).
void menuMapped(Window menu);
void menuSwapped(Display *display, Window menu);

// Sets the class, the process and the icon of a top-level window.
void describeTopLevel(Display *display, Window window);
