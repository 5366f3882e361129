// SPDX-License-Identifier: MIT
// The argument vector on Windows, with its real GetModuleFileNameW and
// WideCharToMultiByte: the module path with '/' for '\', and the whole
// command line as one argument, every letter kept: the program's manifest,
// linked in here too, makes the ANSI code page UTF-8. Run from a folder
// whose path is as long as the test is given, or has letters no legacy
// code page has all of (the Wine tests copy it there), it checks a module
// path of MAX_PATH units or more, and those letters, too.
#include "arguments.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "utf8.h"

namespace {

// The running module's path as the kernel has it, however long.
std::wstring ownPath() {
  std::wstring path(32768, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), DWORD(path.size())));
  return path;
}

struct CommandLine {
  const char *name;
  const wchar_t *text;
  const char *argv1;  // null: argc is 1
  friend void PrintTo(const CommandLine &c, std::ostream *out) {
    *out << c.name;
  }
};

class WindowsArgumentVectorTest : public ::testing::TestWithParam<CommandLine> {
};

TEST_P(WindowsArgumentVectorTest, HoldsTheModulePathAndTheWholeCommandLine) {
  std::wstring expected = ownPath();
  ASSERT_FALSE(expected.empty());
  // What fits in MAX_PATH units with a terminator.
  if (expected.size() >= MAX_PATH) expected.resize(MAX_PATH - 1);
  for (wchar_t &unit : expected)
    if (unit == L'\\') unit = L'/';

  char *argv[3] = {};
  const int argc =
      app::makeArgumentVector(const_cast<LPWSTR>(GetParam().text), argv);
  ASSERT_EQ(argc, GetParam().argv1 ? 2 : 1);
  EXPECT_EQ(argv[0], utf8(expected));
  EXPECT_EQ(std::string(argv[0]).find('\\'), std::string::npos);
  EXPECT_STREQ(argv[1], GetParam().argv1);
  EXPECT_EQ(argv[argc], nullptr);
  std::free(argv[0]);
  std::free(argv[1]);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, WindowsArgumentVectorTest,
    ::testing::Values(
        CommandLine{"None", L"", nullptr},
        CommandLine{"TwoWordsStayOne", L"-iconic extra", "-iconic extra"},
        CommandLine{"QuotesStayAsTyped", L"\"a b\" c", "\"a b\" c"}),
    [](const auto &info) { return info.param.name; });

// How long the test's own path is: the Wine tests run it from a short
// path and from one of MAX_PATH units or more.
TEST(WindowsModulePathTest, ReportsItsLength) {
  RecordProperty("module_path_units", int(ownPath().size()));
  std::cout << "module path: " << ownPath().size() << " units\n";
}

}  // namespace
