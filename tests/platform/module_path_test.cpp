// SPDX-License-Identifier: MIT
// GetModuleFileNameW: the running executable's path and its truncation.
#include <gtest/gtest.h>
#include <unistd.h>
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "module_path_cases.h"
#include "platform/linux/utf8.h"
#include "scratch_directory.h"

#ifndef MODULE_PATH_PROBE_EMULATOR
#define MODULE_PATH_PROBE_EMULATOR ""  // the probe is the host's
#endif

namespace {

namespace fs = std::filesystem;

// Checks GetModuleFileNameW from two sides. Inside the test process its answers are compared with
// the /proc/self/exe link, at buffer sizes around the path's length. Other paths need another
// executable, so the fixture copies the probe into a directory with a long, non-ASCII or invalid
// name, runs it through the shell and parses its three printed lines into a report.
std::u16string ownPath() {
  return utf16FromUtf8(fs::read_symlink("/proc/self/exe").string());
}

class ModulePathTest : public ::testing::TestWithParam<Truncation> {};

// Fits: the length without the terminator. Too small: size - 1 units and
// a terminator, and the size. Never a unit past the size.
TEST_P(ModulePathTest, TruncatesWithinTheBuffer) {
  const std::u16string path = ownPath();
  // For a 40-unit path the sizes are 50, 41, 40 and 39; the sum is taken in int because the offset
  // can be negative.
  const auto size = DWORD(int(path.size()) + GetParam().sizeAfterLength);
  // The four units past the stated size keep 0xBEEF unless the call writes too far.
  std::vector<WCHAR> buffer(size + 4, 0xBEEF);
  const DWORD count = GetModuleFileNameW(nullptr, buffer.data(), size);
  // A size equal to the length is already too small, since the terminator needs a unit: 40 units
  // in 40 leave 39.
  if (size > path.size()) {
    EXPECT_EQ(count, path.size());
    EXPECT_EQ(std::u16string(buffer.data()), path);
  } else {
    EXPECT_EQ(count, size);
    EXPECT_EQ(std::u16string(buffer.data()), path.substr(0, size - 1));
  }
  for (size_t i = size; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 0xBEEF);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ModulePathTest,
                         ::testing::ValuesIn(truncations()),
                         [](const auto &info) { return info.param.name; });

TEST(ModulePathEdgesTest, TinyBuffersAndOtherModules) {
  WCHAR unit = 0xBEEF;
  EXPECT_EQ(GetModuleFileNameW(nullptr, &unit, 0), 0u);
  EXPECT_EQ(unit, 0xBEEF);
  EXPECT_EQ(GetModuleFileNameW(nullptr, &unit, 1), 1u);
  EXPECT_EQ(unit, 0);
  // Its address is a non-null handle that is no loaded module's.
  static int other;
  WCHAR buffer[MAX_PATH];
  EXPECT_EQ(
      GetModuleFileNameW(reinterpret_cast<HMODULE>(&other), buffer, MAX_PATH),
      0u);
}

// The probe, copied into a directory, reports its own path into a MAX_PATH
// buffer: the count, the path, and whether the buffer held.
struct ProbeReport {
  unsigned count = 0;
  std::string path, guard;
};

class ModulePathProbeTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(root_.empty()); }

  ProbeReport runFrom(const fs::path &directory) {
    fs::create_directories(directory);
    const fs::path copy = directory / "probe";
    fs::copy_file(MODULE_PATH_PROBE, copy);
    ProbeReport report;
    // An emulated build's probe runs under its emulator, as its tests do.
    std::string command = MODULE_PATH_PROBE_EMULATOR;
    command += " '";  // the scratch paths hold no quote
    command += copy.string();
    command += '\'';
    FILE *out = popen(command.c_str(), "r");
    if (out == nullptr) return report;
    char line[4096];
    if (std::fgets(line, sizeof line, out))
      report.count = unsigned(std::stoul(line));
    if (std::fgets(line, sizeof line, out)) report.path = line;
    if (std::fgets(line, sizeof line, out)) report.guard = line;
    pclose(out);
    if (!report.path.empty()) report.path.pop_back();
    return report;
  }

  ScratchDirectory scratch_;
  // Bound to scratch_'s path, so it must stay declared after it.
  const fs::path &root_ = scratch_.path();
};

TEST_F(ModulePathProbeTest, PathOver260UnitsIsCutAtTheBuffer) {
  // Forty-character names stay within Linux's 255-byte limit per component while the whole path
  // passes MAX_PATH.
  fs::path directory = root_;
  while (directory.string().size() < 300) directory /= std::string(40, 'd');
  const std::string full = (directory / "probe").string();
  const ProbeReport report = runFrom(directory);
  EXPECT_EQ(report.count, MAX_PATH);
  EXPECT_EQ(report.path, full.substr(0, MAX_PATH - 1));
  EXPECT_EQ(report.guard, "intact\n");
}

TEST_F(ModulePathProbeTest, NonAsciiPathArrivesWhole) {
  const fs::path directory =
      root_ / "caf\xc3\xa9-\xe2\x82\xac-\xf0\x9f\x98\x80";
  const std::string full = (directory / "probe").string();
  const ProbeReport report = runFrom(directory);
  // Units, not bytes: the directory's 2-, 3- and 4-byte characters take 1, 1 and 2 units.
  EXPECT_EQ(report.count, utf16FromUtf8(full).size());
  EXPECT_EQ(report.path, full);
}

TEST_F(ModulePathProbeTest, InvalidUtf8InThePathBecomesReplacement) {
  // The lone 0xff comes back as U+FFFD, three bytes in UTF-8.
  const ProbeReport report = runFrom(root_ / "bad\xff");
  EXPECT_EQ(report.path, (root_ / "bad\xef\xbf\xbd" / "probe").string());
}

}  // namespace
