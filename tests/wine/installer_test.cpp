// SPDX-License-Identifier: MIT
// The installer, build-windows/lighting-<version>-windows-x86_64.msi
// (cpack in the Windows build), with Wine's own Windows Installer: a
// silent installation puts the files of the .zip under Program Files, a
// Start menu shortcut "15 - Lighting" and an entry in Settings' Apps with
// the version and the icon; the program starts from the shortcut in a
// folder with non-ASCII letters; a newer version replaces an older one in
// place, an older one does not replace a newer; and removing it leaves
// the Windows installation as it was.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>

#include "platform/window_class.h"
#include "scratch_directory.h"
#include "wine_fixture.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::vector<std::string>>;

std::string fileBytes(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Every file under a folder, by its path relative to it.
std::set<std::string> filesUnder(const fs::path &folder) {
  std::set<std::string> files;
  for (const auto &entry : fs::recursive_directory_iterator(folder))
    if (!entry.is_directory())
      files.insert(fs::relative(entry.path(), folder).string());
  return files;
}

class InstallerTest : public WineTest {
 protected:
  static fs::path package() {
    return windowsBuild() / (kWindowsPackage + ".msi");
  }

  // The package's own folder, and one with non-ASCII letters, in
  // Windows' terms.
  static std::string defaultFolder() {
    return "C:\\Program Files\\15 - Lighting";
  }
  static std::string nonAsciiFolder() {
    return std::string("C:\\Program Files\\") + kNonAsciiFolder;
  }
  // A path under C:\ on the host, as Wine keeps it (folders named as
  // Windows' own calls named them).
  fs::path onHost(std::string windowsPath) const {
    std::replace(windowsPath.begin(), windowsPath.end(), '\\', '/');
    return prefix_.path() / "drive_c" / windowsPath.substr(3);
  }

  // msiexec, silent, to its end: its status (0, or Windows Installer's
  // error number).
  int msiexec(const std::string &action, const fs::path &msi,
              const std::vector<std::string> &properties = {}) {
    std::vector<std::string> arguments = {action, WinePrefix::windowsPath(msi),
                                          "/qn"};
    arguments.insert(arguments.end(), properties.begin(), properties.end());
    const Finished run = runToEnd("msiexec", arguments);
    return run.status;
  }
  // Into the package's own folder with msiexec, or into the folder given
  // (Windows' path) through Windows Installer's own call, which msiexec
  // makes: Wine 10's msiexec refuses an INSTALLDIR with spaces, however
  // quoted.
  int install(const fs::path &msi, const std::string &folder = "") {
    if (folder.empty()) return msiexec("/i", msi);
    return runToEnd(windowsTest("installation_probe"),
                    {"install", WinePrefix::windowsPath(msi), folder})
        .status;
  }

  // The products of our upgrade code: code, name, version, publisher,
  // icon.
  Lines products() {
    return installationProbe({"products", LIGHTING_UPGRADE_CODE});
  }
  // The Start menu shortcut: its file, target and icon.
  Lines shortcut() { return installationProbe({"shortcut", kTitle}); }
};

TEST_F(InstallerTest,
       InstallsTheZipsFilesAShortcutAndAnEntryAndRemovesThemAll) {
  ScratchDirectory scratch;
  const fs::path zip = unpackZip(scratch.path());
  const std::set<std::string> before = filesUnder(prefix_.path() / "drive_c");
  ASSERT_EQ(install(package()), 0);

  const fs::path folder = onHost(defaultFolder());
  EXPECT_EQ(
      filesUnder(folder),
      (std::set<std::string>{"lighting.exe", "LICENSE.txt", "README.txt"}));
  for (const char *file : {"lighting.exe", "LICENSE.txt", "README.txt"})
    EXPECT_EQ(fileBytes(folder / file), fileBytes(zip / file))
        << file << " is not the .zip's";

  const Lines installed = products();
  ASSERT_EQ(installed.size(), 1u);
  ASSERT_EQ(installed[0].size(), 5u);
  EXPECT_EQ(installed[0][1], kTitle);
  EXPECT_EQ(installed[0][2], LIGHTING_VERSION);
  EXPECT_NE(installed[0][3], "") << "no publisher";
  const std::string icon = installed[0][4];
  EXPECT_EQ(fileBytes(onHost(icon)),
            fileBytes(LIGHTING_SOURCE_DIR "/data/icons/lighting.ico"))
      << "Settings' icon " << icon << " is not the cube";

  const Lines link = shortcut();
  ASSERT_EQ(link.size(), 3u) << "no Start menu shortcut";
  EXPECT_EQ(link[1], (std::vector<std::string>{
                         "target", defaultFolder() + "\\lighting.exe"}));
  EXPECT_EQ(link[2], (std::vector<std::string>{"icon", icon, "0"}));

  ASSERT_EQ(msiexec("/x", package()), 0);
  EXPECT_EQ(products(), Lines{});
  EXPECT_EQ(shortcut(), Lines{});
  EXPECT_EQ(filesUnder(prefix_.path() / "drive_c"), before);
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_NE(runToEnd("reg", {"query", "HKLM\\Software\\lighting-demo"}).status,
            0)
      << "the product's registry key stayed";
}

struct Start {
  const char *name;
  bool nonAsciiFolder;  // installed there, else into the package's own
  bool fromShortcut;    // else from the program's path
  friend void PrintTo(const Start &s, std::ostream *out) { *out << s.name; }
};

class InstalledStartTest : public InstallerTest,
                           public ::testing::WithParamInterface<Start> {};

TEST_P(InstalledStartTest, OpensTheCubeAndASecondStartBringsItForward) {
  const std::string folder =
      GetParam().nonAsciiFolder ? nonAsciiFolder() : defaultFolder();
  ASSERT_EQ(install(package(), GetParam().nonAsciiFolder ? folder : ""), 0);
  // The argument vector, from inside a process in the installed folder
  // with the program's manifest: every letter kept.
  const fs::path argumentTests = onHost(folder) / "windows_argument_tests.exe";
  fs::copy_file(windowsTest("windows_argument_tests"), argumentTests);
  const Finished arguments = runToEnd(argumentTests.string());
  expectTestsPassed(arguments);
  fs::remove(argumentTests);

  // From the shortcut as the Start menu opens it (the shell, given the
  // link), or from the installed program's path.
  const Lines link = shortcut();
  ASSERT_EQ(link.size(), 3u) << "no Start menu shortcut";
  auto startInstalled = [&] {
    return GetParam().fromShortcut ? run("start", {"/wait", link[0][1]})
                                   : runChecked(folder + "\\lighting.exe", {});
  };
  auto first = startInstalled();
  const Window window = waitForCube(*x_);
  ASSERT_NE(window, None);
  auto cover = run(windowProbe(), {"cover"});
  ASSERT_TRUE(
      waitUntil([&] { return foregroundWindow() == "Cover\tcover\n"; }, 20s))
      << "the cover did not come forward";
  // The shell's start ends with its own status (Wine 10's is not the
  // program's): from the shortcut, the ending is the window's going.
  auto second = startInstalled();
  const std::optional<int> secondEnded = second->wait(20s);
  ASSERT_TRUE(secondEnded.has_value()) << "the second start did not end";
  if (!GetParam().fromShortcut) {
    EXPECT_EQ(secondEnded, 0);
  }
  const std::string toolkitWindow =
      std::string(kToolkitWindowClass) + "\t" + kTitle + "\n";
  EXPECT_TRUE(
      waitUntil([&] { return foregroundWindow() == toolkitWindow; }, 10s))
      << "the window did not come forward: " << foregroundWindow();
  EXPECT_EQ(x_->windowsTitled(kTitle).size(), 1u);

  // Closed, as the cover may still lie over it on the X screen.
  x_->requestClose(window);
  const std::optional<int> firstEnded = first->wait(10s);
  ASSERT_TRUE(firstEnded.has_value()) << "closing the window did not end it";
  if (!GetParam().fromShortcut) {
    EXPECT_EQ(firstEnded, 0);
  }
  EXPECT_TRUE(waitUntil([&] { return x_->windowsTitled(kTitle).empty(); }, 5s))
      << "the window stayed";
}

// Wine 8's Windows Installer writes a shortcut's ANSI path alone, and its
// shell opens that: a shortcut into a folder of letters outside the ANSI
// code page opens nothing there (Windows writes the Unicode path too), so
// the shortcut is started in the package's own folder.
INSTANTIATE_TEST_SUITE_P(
    Starts, InstalledStartTest,
    ::testing::Values(Start{"FromItsPathInANonAsciiFolder", true, false},
                      Start{"FromTheStartMenuShortcut", false, true}),
    [](const auto &info) { return info.param.name; });

// The same package as an older version, 0.9.0, as wixl would make it:
// its version, its product code, the versions its upgrade rows look for
// (the keys of their table, so the rows are made again) and its package
// code.
void makeOlder(const fs::path &from, const fs::path &to) {
  fs::copy_file(from, to);
  const std::string code = std::string("'") + LIGHTING_UPGRADE_CODE + "'";
  std::vector<std::string> edit = {"msibuild", to.string()};
  for (const std::string &query :
       {std::string("UPDATE `Property` SET `Value` = '0.9.0' "
                    "WHERE `Property` = 'ProductVersion'"),
        std::string("UPDATE `Property` SET `Value` = "
                    "'{0F1E2D3C-4B5A-5968-8776-A5B4C3D2E1F0}' "
                    "WHERE `Property` = 'ProductCode'"),
        std::string("DELETE FROM `Upgrade` "
                    "WHERE `ActionProperty` = 'WIX_UPGRADE_DETECTED'"),
        std::string("DELETE FROM `Upgrade` "
                    "WHERE `ActionProperty` = 'WIX_DOWNGRADE_DETECTED'"),
        "INSERT INTO `Upgrade` (`UpgradeCode`, `VersionMax`, `Attributes`, "
        "`ActionProperty`) VALUES (" +
            code + ", '0.9.0', 1, 'WIX_UPGRADE_DETECTED')",
        "INSERT INTO `Upgrade` (`UpgradeCode`, `VersionMin`, `Attributes`, "
        "`ActionProperty`) VALUES (" +
            code + ", '0.9.0', 2, 'WIX_DOWNGRADE_DETECTED')"})
    edit.insert(edit.end(), {"-q", query});
  edit.insert(edit.end(),
              {"-s", "15 - Lighting 0.9.0", "the lighting demo authors",
               "x64;1033", "{1A2B3C4D-5E6F-5A7B-8C9D-0E1F2A3B4C5D}"});
  const Finished edited = ::runToEnd(edit);
  ASSERT_EQ(edited.status, 0) << edited.output << edited.errors;
}

TEST_F(InstallerTest, ReplacesAnOlderVersionInPlaceAndKeepsANewerOne) {
  ScratchDirectory scratch;
  const fs::path older = scratch.path() / "older.msi";
  makeOlder(package(), older);
  // The folder given to the first installation only: the upgrade, and the
  // removal, find it themselves.
  ASSERT_EQ(install(older, nonAsciiFolder()), 0);
  const Lines old = products();
  ASSERT_EQ(old.size(), 1u);
  EXPECT_EQ(old[0][2], "0.9.0");

  ASSERT_EQ(install(package()), 0);
  const Lines upgraded = products();
  ASSERT_EQ(upgraded.size(), 1u) << "the older version stayed beside it";
  EXPECT_EQ(upgraded[0][2], LIGHTING_VERSION);
  EXPECT_NE(upgraded[0][0], old[0][0]);
  EXPECT_TRUE(fs::exists(onHost(nonAsciiFolder()) / "lighting.exe"));
  EXPECT_EQ(shortcut().size(), 3u);

  EXPECT_NE(install(older), 0) << "an older version replaced a newer one";
  EXPECT_EQ(products(), upgraded);

  ASSERT_EQ(msiexec("/x", package()), 0);
  EXPECT_EQ(products(), Lines{});
  EXPECT_FALSE(fs::exists(onHost(nonAsciiFolder())));
}

}  // namespace
