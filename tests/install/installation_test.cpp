// SPDX-License-Identifier: MIT
// What `cmake --install` puts in place, checked as a desktop would read it:
// the desktop entry and the metadata validate, the icons are PNGs of the
// sizes their folders say, the manual page renders cleanly, and the
// installed program, started by the desktop entry's Exec line, opens its
// window with the class the entry names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

#include "desktop.h"
#include "platform/window_class.h"
#include "process.h"
#include "program_driver.h"
#include "scratch_directory.h"
#include "wait.h"
#include "x11_session.h"
#include "xvfb.h"

namespace {

namespace fs = std::filesystem;

// The staging folder (DESTDIR) the install_into_stage test fills; the
// prefix inside it is /usr.
const fs::path kPrefix = fs::path(INSTALL_STAGE) / "usr";
const std::string kId = APPLICATION_ID;
const fs::path kDesktopEntry =
    kPrefix / "share/applications" / (kId + ".desktop");

std::string contents(const fs::path &file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The value of a key of the [Desktop Entry] group; empty when not there.
std::string desktopEntryValue(const std::string &key) {
  std::istringstream lines(contents(kDesktopEntry));
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  return {};
}

TEST(InstallationTest, DesktopEntryValidatesWithNothingToSay) {
  ASSERT_TRUE(fs::exists(kDesktopEntry));
  const Finished check = runToEnd({"desktop-file-validate", kDesktopEntry});
  EXPECT_EQ(check.status, 0);
  EXPECT_EQ(check.output + check.errors, "");
  EXPECT_EQ(desktopEntryValue("Icon"), kId);
  EXPECT_EQ(desktopEntryValue("Terminal"), "false");
  EXPECT_EQ(desktopEntryValue("StartupWMClass"), kToolkitWindowClass);
}

TEST(InstallationTest, MetadataValidatesWithoutErrorsOrWarnings) {
  const fs::path metainfo =
      kPrefix / "share/metainfo" / (kId + ".metainfo.xml");
  ASSERT_TRUE(fs::exists(metainfo));
  const Finished check =
      runToEnd({"appstreamcli", "validate", "--no-net", metainfo});
  EXPECT_EQ(check.status, 0) << check.output << check.errors;
  // Infos and pedantic hints are let through; errors and warnings not.
  const std::regex complaint("^[EW]: ", std::regex::multiline);
  EXPECT_FALSE(std::regex_search(check.output + check.errors, complaint))
      << check.output << check.errors;
}

// Width and height from a PNG's header chunk, or 0 x 0 if it is none.
std::pair<unsigned, unsigned> pngSize(const fs::path &file) {
  const std::string bytes = contents(file);
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
      bytes.compare(12, 4, "IHDR") != 0)
    return {0, 0};
  auto number = [&](size_t at) {
    unsigned value = 0;
    for (size_t i = 0; i < 4; ++i)
      value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
  };
  return {number(16), number(20)};
}

TEST(InstallationTest, IconsArePngsOfTheSizesTheirFoldersName) {
  const fs::path theme = kPrefix / "share/icons/hicolor";
  std::vector<unsigned> sizes;
  for (const fs::directory_entry &folder : fs::directory_iterator(theme)) {
    std::smatch size;
    const std::string name = folder.path().filename().string();
    ASSERT_TRUE(std::regex_match(name, size, std::regex("(\\d+)x\\1"))) << name;
    const fs::path icon = folder.path() / "apps" / (kId + ".png");
    const unsigned side = unsigned(std::stoul(size[1]));
    EXPECT_EQ(pngSize(icon), std::make_pair(side, side)) << icon;
    sizes.push_back(side);
  }
  for (unsigned wanted : {48u, 64u, 128u, 256u})
    EXPECT_NE(std::find(sizes.begin(), sizes.end(), wanted), sizes.end())
        << "no " << wanted << " pixel icon";
}

TEST(InstallationTest, ManualPageRendersWithoutWarnings) {
  const fs::path page = kPrefix / "share/man/man6/lighting.6.gz";
  ASSERT_TRUE(fs::exists(page));
  const Finished render = runToEnd({"man", "--warnings", "-l", page});
  EXPECT_EQ(render.status, 0);
  EXPECT_EQ(render.errors, "");
  // And the environment that chooses the window's system, the switch too.
  for (const char *section :
       {"NAME", "CONTROLS", "EXIT STATUS", "WAYLAND_DISPLAY", " DISPLAY\n",
        "LIGHTING_BACKEND"})
    EXPECT_NE(render.output.find(section), std::string::npos) << section;
}

TEST(InstallationTest, LicenceAndChangelogAreWhereAPackageKeepsThem) {
  const fs::path doc = kPrefix / "share/doc/lighting";
  EXPECT_NE(contents(doc / "copyright").find("MIT License"), std::string::npos);
  EXPECT_EQ(contents(doc / "changelog.gz").substr(0, 2), "\x1f\x8b")
      << "gzip, as Debian keeps it";
}

// As a launcher runs it: the Exec line split into words, the program found
// on a PATH that holds the installed bin/ folder.
TEST(InstallationTest, ExecLineStartsTheInstalledProgramWithItsWindowClass) {
  std::istringstream words(desktopEntryValue("Exec"));
  std::vector<std::string> argv{std::istream_iterator<std::string>(words),
                                std::istream_iterator<std::string>()};
  ASSERT_FALSE(argv.empty());
  for (const std::string &word : argv)
    EXPECT_EQ(word.find('%'), std::string::npos) << "a field code: " << word;
  argv[0] = (kPrefix / "bin" / argv[0]).string();
  ASSERT_TRUE(fs::exists(argv[0])) << argv[0];

  Xvfb server;
  ASSERT_NE(server.display(), "") << "Xvfb did not start";
  X11Session x(server.display());
  Process program(argv, server.display());
  const Window window = x.waitForWindow(kTitle);
  ASSERT_NE(window, None);
  EXPECT_EQ(x.windowClass(window), desktopEntryValue("StartupWMClass"));
  x.requestClose(window);
  EXPECT_EQ(program.wait(10s), 0);
}

// The menu's picture is a module the installed program loads from its own
// installed folders when the menu first opens: on weston's kiosk shell, as
// a native Wayland client, a click on the cube shows the menu's light face.
TEST(InstallationTest, InstalledProgramDrawsItsMenuAsAWaylandClient) {
  Xvfb server(648, 488);
  ASSERT_NE(server.display(), "") << "Xvfb did not start";
  Desktop weston(DesktopKind::westonNative, server.display());
  ASSERT_EQ(weston.error(), "");
  WaylandScreen &screen = *weston.screen();
  ScratchDirectory scratch;
  const fs::path log = scratch.path() / "program.log";
  Process program({(kPrefix / "bin/lighting").string()}, "", log,
                  weston.programEnvironment());
  ASSERT_TRUE(waitUntil([&] {
    return lookOf(screen.grab()).grey > 1000 || program.wait(0ms);
  })) << "no grey cube";
  const int x = screen.width() / 2, y = screen.height() / 2;
  screen.click(x, y);
  int face = 0;
  const bool shown = waitUntil([&] {
    screen.movePointer(x - 20, y - 20);  // off the menu's corner
    const Image image = screen.grab();
    face = 0;
    for (const Rgb &pixel : image.pixels)
      face += pixel.r > 200 && pixel.g > 200 && pixel.b > 200;
    return face > 2000 || program.wait(0ms);
  });
  EXPECT_TRUE(shown) << face << " pixels of the menu's face; the program "
                     << "said: " << contents(log);
  EXPECT_EQ(program.wait(0ms), std::nullopt) << contents(log);
}

}  // namespace
