// SPDX-License-Identifier: MIT
// The window icon, as _NET_WM_ICON holds it: for each size its width, its
// height, then its ARGB pixels, each a 32-bit little-endian number. The
// build makes it from data/icons/window-icon.bin (tools/make_icons).
#pragma once

#include <cstddef>

extern const unsigned char kWindowIcon[];
extern const std::size_t kWindowIconSize;
