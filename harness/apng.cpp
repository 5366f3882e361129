// SPDX-License-Identifier: MIT
// Animated PNG (APNG): the first frame is the PNG's own image, so that a
// viewer without animation shows it; every frame covers the whole image.
// With 256 colours or fewer over all frames, one shared palette.
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <map>

#include "image.h"

namespace {

// Most significant byte first, as PNG wants its numbers; only the low bytes are kept. 1000 in 2
// bytes is shifted by 8, then by 0: 03 E8.
void appendNumber(std::string &out, std::uint32_t value, int bytes = 4) {
  for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
    out += char((value >> shift) & 0xFF);
}

// The length counts the data alone, while the CRC covers the type and the data, hence the joined
// string.
void appendChunk(std::string &out, const char *type, const std::string &data) {
  appendNumber(out, std::uint32_t(data.size()));
  const std::string typed = type + data;
  out += typed;
  appendNumber(
      out, std::uint32_t(crc32(0, reinterpret_cast<const Bytef *>(typed.data()),
                               uInt(typed.size()))));
}

// The buffer starts at zlib's worst case; compress2 then sets size to what it used, and the second
// resize cuts the rest off.
bool deflated(const std::string &raw, std::string &out) {
  uLongf size = compressBound(uLong(raw.size()));
  out.resize(size);
  if (compress2(reinterpret_cast<Bytef *>(out.data()), &size,
                reinterpret_cast<const Bytef *>(raw.data()), uLong(raw.size()),
                Z_BEST_COMPRESSION) != Z_OK)
    return false;
  out.resize(size);
  return true;
}

// Red ends up highest, so the low three bytes, written by appendNumber, are a palette entry in
// PNG's order: red, green, blue.
std::uint32_t key(const Rgb &c) {
  return std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 |
         std::uint32_t(c.b);
}

}  // namespace

// The file is opened only once every frame is built: no frames, unequal sizes or a failed
// compression return false and leave an existing file untouched.
bool writeAnimatedPng(const std::vector<Image> &frames, int delayMs,
                      const std::string &path) {
  if (frames.empty()) return false;
  const int width = frames[0].width, height = frames[0].height;
  std::map<std::uint32_t, int> palette;
  for (const Image &frame : frames) {
    if (frame.width != width || frame.height != height) return false;
    // The map stops growing at 257 colours, enough to show that a palette cannot hold them.
    for (const Rgb &c : frame.pixels)
      if (palette.size() <= 256) palette.emplace(key(c), 0);
  }
  const bool indexed = palette.size() <= 256;

  std::string png = "\x89PNG\r\n\x1a\n", header;
  appendNumber(header, std::uint32_t(width));
  appendNumber(header, std::uint32_t(height));
  // Braces, because a string literal would end at the first zero byte. Eight bits a sample; colour
  // type 3 is a palette, 2 plain RGB.
  header += std::string{8, char(indexed ? 3 : 2), 0, 0, 0};
  appendChunk(png, "IHDR", header);
  if (indexed) {
    std::string colors;
    int index = 0;
    // Slots follow the map's order, as do the entries written, so a slot is its colour's place in
    // PLTE: black and white alone get 0 and 1.
    for (auto &[rgb, slot] : palette) {
      slot = index++;
      appendNumber(colors, rgb, 3);
    }
    appendChunk(png, "PLTE", colors);
  }
  std::string control;
  appendNumber(control, std::uint32_t(frames.size()));
  appendNumber(control, 0);  // loops for ever
  appendChunk(png, "acTL", control);

  // One count runs through fcTL and fdAT chunks together, and IDAT takes no number: frame 0 uses
  // 0, frame 1 uses 1 and 2, frame 2 uses 3 and 4.
  std::uint32_t sequence = 0;
  for (size_t i = 0; i < frames.size(); ++i) {
    std::string frameControl;
    appendNumber(frameControl, sequence++);
    appendNumber(frameControl, std::uint32_t(width));
    appendNumber(frameControl, std::uint32_t(height));
    appendNumber(frameControl, 0);  // x offset
    appendNumber(frameControl, 0);  // y offset
    // The delay is a fraction of a second, delayMs over 1000, in two bytes each: delayMs has to
    // stay within 0 to 65535.
    appendNumber(frameControl, std::uint32_t(delayMs), 2);
    appendNumber(frameControl, 1000, 2);
    frameControl += std::string{0, 0};  // keep the frame, replace the area
    appendChunk(png, "fcTL", frameControl);

    std::string raw;
    for (int y = 0; y < height; ++y) {
      raw += '\0';  // no filter
      for (int x = 0; x < width; ++x) {
        const Rgb c = frames[i].at(x, y);
        // Every colour of every frame is in the map when indexed, so this lookup never adds one.
        if (indexed)
          raw += char(palette[key(c)]);
        else
          raw += std::string{char(c.r), char(c.g), char(c.b)};
      }
    }
    std::string data;
    if (!deflated(raw, data)) return false;
    if (i == 0) {
      appendChunk(png, "IDAT", data);
    } else {
      std::string numbered;
      appendNumber(numbered, sequence++);
      appendChunk(png, "fdAT", numbered + data);
    }
  }
  appendChunk(png, "IEND", "");
  std::ofstream out(path, std::ios::binary);
  out << png;
  return bool(out);
}
