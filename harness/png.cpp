// SPDX-License-Identifier: MIT
#include <png.h>

#include <cstdio>
#include <memory>

#include "image.h"

namespace {

// Rows of `bytesPerPixel` bytes, written one by one from `rowAt`.
template <typename RowAt>
bool write(const std::string &path, int width, int height, int colorType,
           RowAt rowAt) {
  // The deleter closes the file on every return below, the error path included.
  std::unique_ptr<FILE, int (*)(FILE *)> file(std::fopen(path.c_str(), "wb"),
                                              std::fclose);
  if (!file) return false;
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports an error by jumping back to this setjmp, so a failure in a later png_ call
  // lands in this branch and returns false. The null test comes first because png_jmpbuf needs a
  // valid png.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, width, height, 8, colorType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, rowAt(y));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool writePng(const Image &image, const std::string &path) {
  // One buffer serves every row: write passes each to libpng before asking for the next. It lives
  // in this frame, which a jump back into write leaves intact.
  std::vector<png_byte> row(size_t(image.width) * 3);
  return write(path, image.width, image.height, PNG_COLOR_TYPE_RGB, [&](int y) {
    for (int x = 0; x < image.width; ++x) {
      const Rgb c = image.at(x, y);
      row[size_t(x) * 3 + 0] = png_byte(c.r);
      row[size_t(x) * 3 + 1] = png_byte(c.g);
      row[size_t(x) * 3 + 2] = png_byte(c.b);
    }
    return row.data();
  });
}

bool writePng(const RgbaImage &image, const std::string &path) {
  // Rows are used in place: with a width of 10, row 2 starts at byte 80.
  return write(
      path, image.width, image.height, PNG_COLOR_TYPE_RGBA,
      [&](int y) { return image.bytes.data() + size_t(y) * image.width * 4; });
}
