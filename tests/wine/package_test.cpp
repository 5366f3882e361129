// SPDX-License-Identifier: MIT
// The portable package, build-windows/lighting-<version>-windows-x86_64.zip
// (cpack in the Windows build): one folder with the program, the licence
// and a readme, the program linked so that it needs no DLL but Windows'
// own, and running from wherever it is unpacked.
#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

#include "scratch_directory.h"
#include "wine_fixture.h"

namespace {

namespace fs = std::filesystem;

// The DLLs a Windows program imports, as MinGW's objdump reads them.
std::set<std::string> importedDlls(const fs::path &program) {
  const Finished dump =
      ::runToEnd({"x86_64-w64-mingw32-objdump", "-p", program.string()});
  std::set<std::string> dlls;
  std::istringstream lines(dump.output);
  for (std::string line; std::getline(lines, line);) {
    const std::string key = "DLL Name: ";
    if (const size_t at = line.find(key); at != std::string::npos) {
      std::string name = line.substr(at + key.size());
      std::transform(name.begin(), name.end(), name.begin(),
                     [](unsigned char c) { return char(std::tolower(c)); });
      dlls.insert(name);
    }
  }
  return dlls;
}

class PackageTest : public WineTest {};

TEST_F(PackageTest, HoldsTheProgramTheLicenceAndAReadmeAndNoDll) {
  ScratchDirectory scratch;
  const fs::path unpacked = unpackZip(scratch.path());
  std::set<std::string> files;
  for (const auto &entry : fs::recursive_directory_iterator(scratch.path()))
    if (entry.is_regular_file())
      files.insert(fs::relative(entry.path(), scratch.path()).string());
  EXPECT_EQ(files, (std::set<std::string>{kWindowsPackage + "/lighting.exe",
                                          kWindowsPackage + "/LICENSE.txt",
                                          kWindowsPackage + "/README.txt"}));
  // Windows' own DLLs, on every Windows; none of MinGW's run-times.
  const std::set<std::string> system = {
      "advapi32.dll", "gdi32.dll",  "kernel32.dll", "msvcrt.dll",
      "opengl32.dll", "user32.dll", "winmm.dll"};
  const std::set<std::string> imported =
      importedDlls(unpacked / "lighting.exe");
  EXPECT_FALSE(imported.empty());
  for (const std::string &dll : imported)
    EXPECT_TRUE(system.count(dll)) << dll << " is not Windows' own";
}

TEST_F(PackageTest, RunsFromAFolderWithSpacesAndNonAsciiLetters) {
  ScratchDirectory scratch;
  const fs::path unpacked =
      unpackZip(scratch.path() / "Program Files" / kNonAsciiFolder);
  auto program =
      runChecked(WinePrefix::windowsPath(unpacked / "lighting.exe"), {});
  const Window window = x_->waitForWindow(kTitle);
  ASSERT_NE(window, None);
  EXPECT_TRUE(waitForGrey(*x_, window));
  ASSERT_TRUE(pressUpOn(window)) << "the window never had the focus";
  EXPECT_EQ(program->wait(10s), 0);
}

}  // namespace
