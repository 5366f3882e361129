// SPDX-License-Identifier: MIT
// What Windows reads from the program's file, read back through Windows'
// own calls under Wine: the version Explorer's Properties shows, the cube
// icon in the sizes Explorer and the task bar take, on the window too, and the
// application manifest whose effects the Windows side's tests check in a
// process of their own.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>

#include "wine_fixture.h"

namespace {

using Lines = std::vector<std::vector<std::string>>;

std::string fileText(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// LICENSE's copyright line, and its holder after the years.
struct Copyright {
  std::string line, holder;
};

Copyright licencesCopyright() {
  std::ifstream in(LIGHTING_SOURCE_DIR "/LICENSE");
  const std::regex pattern("Copyright \\(c\\) [0-9, -]+ (.+)");
  std::smatch match;
  for (std::string line; std::getline(in, line);)
    if (std::regex_match(line, match, pattern)) return {line, match[1]};
  return {};
}

// The pixels of one size of a .ico, as _NET_WM_ICON has them: ARGB, top
// row first; empty when it has no bitmap of that size.
std::vector<unsigned long> icoPixels(const std::string &ico, int side) {
  auto number = [&](size_t at, int bytes) {
    unsigned long value = 0;
    for (int i = bytes - 1; i >= 0; --i)
      value = value << 8 | static_cast<unsigned char>(ico.at(at + size_t(i)));
    return value;
  };
  for (unsigned long entry = 0; entry < number(4, 2); ++entry) {
    const size_t at = 6 + 16 * entry;
    if (number(at, 1) != static_cast<unsigned long>(side % 256)) continue;
    const size_t bitmap = number(at + 12, 4) + number(number(at + 12, 4), 4);
    std::vector<unsigned long> pixels;
    for (int y = side - 1; y >= 0; --y)  // rows bottom to top, BGRA
      for (int x = 0; x < side; ++x)
        pixels.push_back(number(bitmap + (size_t(y) * side + x) * 4, 4));
    return pixels;
  }
  return {};
}

class ResourcesTest : public WineTest {
 protected:
  std::string program() {
    return WinePrefix::windowsPath(windowsProgramPath());
  }
};

TEST_F(ResourcesTest, TheVersionIsTheProjectsAndTheCopyrightTheLicences) {
  const Copyright copyright = licencesCopyright();
  ASSERT_NE(copyright.line, "") << "LICENSE has no copyright line";
  EXPECT_EQ(installationProbe({"version", program()}),
            (Lines{{"numbers", LIGHTING_VERSION ".0"},
                   {"ProductName", "15 - Lighting"},
                   {"FileDescription", "15 - Lighting"},
                   {"FileVersion", LIGHTING_VERSION},
                   {"ProductVersion", LIGHTING_VERSION},
                   {"LegalCopyright", copyright.line},
                   {"CompanyName", copyright.holder},
                   {"OriginalFilename", "lighting.exe"}}));
}

TEST_F(ResourcesTest, TheIconIsTheCubeInExplorersSizesAndTheWindowsToo) {
  EXPECT_EQ(installationProbe({"icons", program()}),
            (Lines{{"icon", "GLUT_ICON", "16 24 32 48 64 256"}}));
  std::unique_ptr<Process> running;
  ASSERT_NE(startAndWaitForCube(running), None);
  // Wine gives the X window the class's icon: each size the window
  // manager's task bar takes, the .ico's pixels.
  const Window window = waitForCube(*x_);
  const std::vector<unsigned long> icons =
      x_->cardinals(window, "_NET_WM_ICON");
  const std::string ico =
      fileText(LIGHTING_SOURCE_DIR "/data/icons/lighting.ico");
  int sizes = 0;
  for (size_t at = 0; at + 2 <= icons.size();
       at += 2 + icons[at] * icons[at + 1], ++sizes) {
    const int side = int(icons[at]);
    ASSERT_LE(at + 2 + size_t(side) * side, icons.size());
    const std::vector<unsigned long> cube = icoPixels(ico, side);
    ASSERT_EQ(cube.size(), size_t(side) * side)
        << "no " << side << " in the .ico";
    EXPECT_TRUE(
        std::equal(cube.begin(), cube.end(), icons.begin() + long(at) + 2))
        << "the window's " << side << "-pixel icon is not the cube's";
  }
  EXPECT_GT(sizes, 0) << "no icon on the window";
}

TEST_F(ResourcesTest, TheManifestIsTheOneTheWindowsSideTestsCarry) {
  const Finished manifest =
      runToEnd(windowsTest("installation_probe"), {"manifest", program()});
  ASSERT_EQ(manifest.status, 0) << "no manifest in the program";
  EXPECT_EQ(manifest.output,
            fileText(LIGHTING_SOURCE_DIR
                     "/platform/windows/resources/lighting.manifest"));
}

}  // namespace
