/*
 * Writes an image as an 8-bit RGB PNG, one row at a time from the top. False means the file could
 * not be opened or libpng reported an error, which may leave a partial file behind.
 */
#include <png.h>

#include <cstdio>
#include <memory>

#include "image.h"

bool writePng(const Image &image, const std::string &path) {
  std::unique_ptr<FILE, int (*)(FILE *)> file(std::fopen(path.c_str(), "wb"),
                                              std::fclose);
  if (!file) return false;
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // An error in a later libpng call jumps back to here with a nonzero value and takes this failure
  // path.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(size_t(image.width) * 3);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const Rgb c = image.at(x, y);
      // The cast keeps the low 8 bits, so channels must lie in 0 to 255; 256 would become 0.
      row[size_t(x) * 3 + 0] = png_byte(c.r);
      row[size_t(x) * 3 + 1] = png_byte(c.g);
      row[size_t(x) * 3 + 2] = png_byte(c.b);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}
