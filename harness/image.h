// SPDX-License-Identifier: MIT
// An RGB image read back from a framebuffer or an X window.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

struct Rgb {
  int r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb &, const Rgb &) = default;
  friend std::ostream &operator<<(std::ostream &out, const Rgb &c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
  }
};

// Within `steps` of each other in every channel.
inline bool near(Rgb a, Rgb b, int steps) {
  return std::abs(a.r - b.r) <= steps && std::abs(a.g - b.g) <= steps &&
         std::abs(a.b - b.b) <= steps;
}

// Rows top to bottom, as on the screen.
struct Image {
  int width = 0, height = 0;
  std::vector<Rgb> pixels;

  Rgb at(int x, int y) const { return pixels[size_t(y) * width + x]; }
  friend bool operator==(const Image &, const Image &) = default;
};

// RGBA, 8 bits a channel, rows top to bottom, alpha not premultiplied.
struct RgbaImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> bytes;  // width * height * 4
};

// Writes the image as an 8-bit RGB, or RGBA, PNG; false on failure.
bool writePng(const Image &image, const std::string &path);
bool writePng(const RgbaImage &image, const std::string &path);

// Writes the frames, all of one size, as an animated PNG that loops for
// ever, each frame shown for `delayMs`; false on failure.
bool writeAnimatedPng(const std::vector<Image> &frames, int delayMs,
                      const std::string &path);
