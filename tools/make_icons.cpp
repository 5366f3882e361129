// SPDX-License-Identifier: MIT
// Draws the application's icons from its own picture: the lit cube, drawn
// by the program's scene code in a headless context, on a transparent
// background, cut to the cube and scaled down with area averaging. Writes
// the desktop icons (hicolor/<size>x<size>/apps/<id>.png) and the window
// icon the program gives its window (window-icon.bin, as _NET_WM_ICON
// holds it: width, height, then ARGB pixels, each a 32-bit little-endian
// number; several sizes one after the other) and the Windows program's
// icon (lighting.ico, built into lighting.exe), and the web app's maskable
// icon (maskable-512x512.png).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "application.h"
#include "egl_context.h"
#include "image.h"
#include "windows_icon.h"

namespace {

namespace fs = std::filesystem;

// The build names the application (CMakeLists.txt).
constexpr char kApplicationId[] = APPLICATION_ID;
constexpr int kDrawnSize = 1024;
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 192, 256, 512};
constexpr int kWindowIconSizes[] = {48, 64, 128};
// Explorer's and the task bar's sizes at 100% to 200%; 256 for the
// largest views, as a PNG.
constexpr int kWindowsIconSizes[] = {16, 24, 32, 48, 64, 256};
// A pose with three faces towards the viewer, each lit differently.
constexpr GLfloat kRotX = 20.0f, kRotY = 28.0f;
constexpr double kMargin = 0.04;  // of the icon's side, all round
// A maskable icon is cut to a shape of the device's within the circle of
// 80% of its side around its centre (the W3C manifest's safe zone): the
// cube's square, margin and all, a side of 0.56 has its corners inside.
constexpr int kMaskableSize = 512;
constexpr double kMaskableCube = 0.56;

int fail(const std::string &message) {
  std::fprintf(stderr, "make_icons: %s\n", message.c_str());
  return 1;
}

// The smallest square around the opaque pixels, widened by the margin.
struct Square {
  double left, top, side;
};

Square cubeBounds(const RgbaImage &image) {
  int left = image.width, top = image.height, right = -1, bottom = -1;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (image.bytes[(size_t(y) * image.width + x) * 4 + 3] != 0) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  const double side = std::max(right - left + 1, bottom - top + 1);
  const double full = side / (1 - 2 * kMargin);
  return {(left + right + 1) / 2.0 - full / 2,
          (top + bottom + 1) / 2.0 - full / 2, full};
}

// Each icon pixel is the average of the drawn pixels it covers, weighted
// by the part it covers, in premultiplied alpha; pixels outside the
// drawing are transparent.
RgbaImage scaled(const RgbaImage &image, const Square &from, int size) {
  RgbaImage icon{size, size,
                 std::vector<std::uint8_t>(size_t(size) * size * 4)};
  const double step = from.side / size;
  for (int iy = 0; iy < size; ++iy)
    for (int ix = 0; ix < size; ++ix) {
      const double x0 = from.left + ix * step, y0 = from.top + iy * step;
      double sum[4] = {0, 0, 0, 0}, area = 0;
      for (int y = int(y0); y < int(std::ceil(y0 + step)); ++y)
        for (int x = int(x0); x < int(std::ceil(x0 + step)); ++x) {
          const double w =
              (std::min(x + 1.0, x0 + step) - std::max(double(x), x0)) *
              (std::min(y + 1.0, y0 + step) - std::max(double(y), y0));
          if (w <= 0) continue;
          area += w;
          if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
          const std::uint8_t *p =
              &image.bytes[(size_t(y) * image.width + x) * 4];
          const double alpha = p[3] / 255.0;
          for (int c = 0; c < 3; ++c) sum[c] += w * p[c] * alpha;
          sum[3] += w * alpha;
        }
      std::uint8_t *out = &icon.bytes[(size_t(iy) * size + ix) * 4];
      const double alpha = sum[3] / area;
      for (int c = 0; c < 3; ++c)
        out[c] = std::uint8_t(alpha > 0 ? std::lround(sum[c] / sum[3]) : 0);
      out[3] = std::uint8_t(std::lround(alpha * 255));
    }
  return icon;
}

// The cube smaller, in the middle of an opaque square of the page's black,
// which the device's mask may cut anywhere outside the safe zone.
RgbaImage maskable(const RgbaImage &image, const Square &cube, int size) {
  const double side = cube.side / kMaskableCube;
  const Square from{cube.left + cube.side / 2 - side / 2,
                    cube.top + cube.side / 2 - side / 2, side};
  RgbaImage icon = scaled(image, from, size);
  for (size_t i = 0; i < icon.bytes.size(); i += 4) {
    for (int c = 0; c < 3; ++c)
      icon.bytes[i + c] = std::uint8_t(
          std::lround(icon.bytes[i + c] * icon.bytes[i + 3] / 255.0));
    icon.bytes[i + 3] = 255;
  }
  return icon;
}

void appendLittleEndian(std::string &out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    out += char((value >> shift) & 0xFF);
}

std::string windowIconBytes(const RgbaImage &icon) {
  std::string out;
  appendLittleEndian(out, std::uint32_t(icon.width));
  appendLittleEndian(out, std::uint32_t(icon.height));
  for (size_t i = 0; i < icon.bytes.size(); i += 4)
    appendLittleEndian(out, std::uint32_t(icon.bytes[i + 3]) << 24 |
                                std::uint32_t(icon.bytes[i]) << 16 |
                                std::uint32_t(icon.bytes[i + 1]) << 8 |
                                icon.bytes[i + 2]);
  return out;
}

}  // namespace

int main(int argc, char *argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icons OUTPUT_DIRECTORY (data/icons)\n");
    return 2;
  }
  const fs::path directory = argv[1];
  EglContext context(kDrawnSize, kDrawnSize, preferredContextKind());
  if (!context.error().empty()) return fail(context.error());
  app::initScene();
  app::reshape(kDrawnSize, kDrawnSize);
  app::rotX = kRotX;
  app::rotY = kRotY;
  app::display();
  const RgbaImage drawing = context.readRgba();
  const Square bounds = cubeBounds(drawing);

  for (int size : kIconSizes) {
    const std::string folder =
        std::to_string(size) + "x" + std::to_string(size);
    const fs::path path = directory / "hicolor" / folder / "apps" /
                          (std::string(kApplicationId) + ".png");
    fs::create_directories(path.parent_path());
    if (!writePng(scaled(drawing, bounds, size), path.string()))
      return fail("cannot write " + path.string());
    std::printf("wrote %s\n", path.c_str());
  }
  std::string windowIcon;
  for (int size : kWindowIconSizes)
    windowIcon += windowIconBytes(scaled(drawing, bounds, size));
  const fs::path path = directory / "window-icon.bin";
  std::ofstream(path, std::ios::binary) << windowIcon;
  std::printf("wrote %s\n", path.c_str());

  const std::string maskableSize =
      std::to_string(kMaskableSize) + "x" + std::to_string(kMaskableSize);
  const fs::path maskablePath =
      directory / ("maskable-" + maskableSize + ".png");
  if (!writePng(maskable(drawing, bounds, kMaskableSize),
                maskablePath.string()))
    return fail("cannot write " + maskablePath.string());
  std::printf("wrote %s\n", maskablePath.c_str());

  std::vector<IconImage> windowsImages;
  for (int size : kWindowsIconSizes) {
    IconImage image{scaled(drawing, bounds, size), {}};
    if (size == 256) {
      const fs::path png = directory / "hicolor/256x256/apps" /
                           (std::string(kApplicationId) + ".png");
      std::ifstream in(png, std::ios::binary);
      image.png.assign(std::istreambuf_iterator<char>(in), {});
      if (image.png.empty()) return fail("cannot read " + png.string());
    }
    windowsImages.push_back(std::move(image));
  }
  const fs::path ico = directory / "lighting.ico";
  std::ofstream(ico, std::ios::binary) << windowsIcon(windowsImages);
  std::printf("wrote %s\n", ico.c_str());
  return 0;
}
