// SPDX-License-Identifier: MIT
// The pop-up menu's picture: its entries as text drawn by Pango with
// cairo at the surface's scale, in a shared-memory buffer of its own.
// Drawn by a module of the program's own (menu_picture.cpp, which links
// Pango and cairo), loaded when the menu first needs it
// (menu_picture_loader.cpp): a start that never opens the menu does not
// load those libraries at all.
#pragma once

#include <wayland-client.h>

#include <string>
#include <vector>

// The menu's size in logical units, for entries with these labels.
struct MenuSize {
  int width, height;
};
MenuSize menuSize(const std::vector<std::string> &labels);

// Which entry a point on the menu (logical units from its corner) is on:
// -1 for none (off it, or on its border).
int menuEntryAt(const std::vector<std::string> &labels, double x, double y);

// A buffer of the menu drawn at `width` x `height` device pixels (its
// size in logical units at the surface's scale), entry `highlight` lit
// (-1: none); nullptr if shared memory cannot be had. It destroys itself
// once the compositor releases it.
wl_buffer *drawMenu(wl_shm *shm, const std::vector<std::string> &labels,
                    int highlight, int width, int height);

// What the module gives: the three calls above, under its one exported
// name.
struct MenuPicture {
  MenuSize (*size)(const std::vector<std::string> &labels);
  int (*entryAt)(const std::vector<std::string> &labels, double x, double y);
  wl_buffer *(*draw)(wl_shm *shm, const std::vector<std::string> &labels,
                     int highlight, int width, int height);
};
#define LIGHTING_MENU_PICTURE "lightingMenuPicture"
extern "C" const MenuPicture lightingMenuPicture;
