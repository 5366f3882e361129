// SPDX-License-Identifier: MIT
// A Windows icon file (.ico) of several sizes: what a program's icon
// resource is made from.
#pragma once

#include <string>
#include <vector>

#include "image.h"

// One size of the icon: its pixels, or, for the largest, a PNG file's
// bytes as Windows Vista and later take them (an uncompressed 256-pixel
// image would be a quarter of a megabyte).
struct IconImage {
  RgbaImage pixels;
  std::string png;  // empty: stored as a bitmap of pixels
};

// The .ico file's bytes: the directory, then each image, in the order
// given.
std::string windowsIcon(const std::vector<IconImage> &images);
