// SPDX-License-Identifier: MIT
// What a Wayland compositor says of its first output, as wl_output tells
// any client: the refresh rate of its current mode, and its scale.
#pragma once

#include <string>

// Frames a second (wl_output gives millihertz); 0 where it cannot be
// reached or gives none.
double outputRefreshHz(const std::string &socket);

// The whole scale wl_output gives (a fractional one rounded up); 0 where
// it cannot be reached.
int outputScale(const std::string &socket);
