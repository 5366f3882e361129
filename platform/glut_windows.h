// What the layer knows of the toolkit's windows, from the calls it stands
// in for: which of them are its pop-up menus.
#pragma once

#include <X11/Xlib.h>

void rememberMenuWindow(Window window);
bool isMenuWindow(Window window);
