// SPDX-License-Identifier: MIT
#include "windows_icon.h"

#include <cstdint>

namespace {

void append16(std::string &out, unsigned value) {
  out += char(value & 0xFF);
  out += char((value >> 8) & 0xFF);
}

void append32(std::string &out, std::uint32_t value) {
  append16(out, value & 0xFFFF);
  append16(out, value >> 16);
}

// A 32-bit bitmap as an icon holds it: the header, BGRA rows bottom to
// top, then the 1-bit AND mask (all 0: the alpha channel decides), each
// mask row padded to 32 bits. The header's height counts both.
std::string bitmap(const RgbaImage &image) {
  std::string out;
  const unsigned maskRow = (unsigned(image.width) + 31) / 32 * 4;
  append32(out, 40);  // BITMAPINFOHEADER's size
  append32(out, std::uint32_t(image.width));
  append32(out, std::uint32_t(image.height) * 2);
  append16(out, 1);   // planes
  append16(out, 32);  // bits a pixel
  append32(out, 0);   // BI_RGB
  append32(out, std::uint32_t(image.width * image.height * 4 +
                              maskRow * unsigned(image.height)));
  for (int i = 0; i < 4; ++i) append32(out, 0);  // resolution, colours
  for (int y = image.height - 1; y >= 0; --y)
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t *p = &image.bytes[(size_t(y) * image.width + x) * 4];
      out += {char(p[2]), char(p[1]), char(p[0]), char(p[3])};
    }
  out.append(size_t(maskRow) * unsigned(image.height), '\0');
  return out;
}

}  // namespace

std::string windowsIcon(const std::vector<IconImage> &images) {
  std::vector<std::string> data;
  for (const IconImage &image : images)
    data.push_back(image.png.empty() ? bitmap(image.pixels) : image.png);

  std::string out;
  append16(out, 0);  // reserved
  append16(out, 1);  // an icon, not a cursor
  append16(out, unsigned(images.size()));
  std::uint32_t offset = 6 + 16 * std::uint32_t(images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    const RgbaImage &pixels = images[i].pixels;
    // 256 is written as 0.
    out += char(pixels.width >= 256 ? 0 : pixels.width);
    out += char(pixels.height >= 256 ? 0 : pixels.height);
    out += {'\0', '\0'};  // no palette, reserved
    append16(out, 1);     // planes
    append16(out, 32);    // bits a pixel
    append32(out, std::uint32_t(data[i].size()));
    append32(out, offset);
    offset += std::uint32_t(data[i].size());
  }
  for (const std::string &bytes : data) out += bytes;
  return out;
}
