// SPDX-License-Identifier: MIT
// What a Wayland compositor says of its pace: the refresh rate of its
// first output's current mode, as wl_output tells any client.
#pragma once

#include <string>

// Frames a second (wl_output gives millihertz); 0 where it cannot be
// reached or gives none.
double outputRefreshHz(const std::string &socket);
