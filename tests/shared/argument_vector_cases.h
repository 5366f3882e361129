// SPDX-License-Identifier: MIT
// The argument vector the entry builds for main, and the command lines it
// is checked with alike on Linux (tests/app/, with a stand-in module path
// of the test's choosing) and on Windows (tests/windows/, under Wine, with
// the module path the kernel gives). Included by one file of each side,
// after <windows.h> (the layer's or Windows').
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "arguments.h"

// The running module's path as argv[0] must hold it: in UTF-8, with '/'
// for '\', cut to what fits in MAX_PATH units with a terminator. Each side
// defines it.
std::string modulePathAsArgv0();

namespace argument_vector {

// The vector for the command line: argv[0] as given, argv[1] the whole
// command line (none when it is empty), then a null pointer.
inline void expectVector(const std::u16string &commandLine,
                         const std::string &argv0, const char *argv1) {
  char *argv[3] = {};
  const int argc = app::makeArgumentVector(
      reinterpret_cast<LPCWSTR>(commandLine.c_str()), argv);
  ASSERT_EQ(argc, argv1 ? 2 : 1);
  EXPECT_EQ(argv[0], argv0);
  EXPECT_EQ(std::string(argv[0]).find('\\'), std::string::npos);
  EXPECT_STREQ(argv[1], argv1);
  EXPECT_EQ(argv[argc], nullptr);
  std::free(argv[0]);
  std::free(argv[1]);
}

struct CommandLine {
  const char *name;
  std::u16string text;
  const char *argv1;  // null: argc is 1
  friend void PrintTo(const CommandLine &c, std::ostream *out) {
    *out << c.name;
  }
};

class CommandLineTest : public ::testing::TestWithParam<CommandLine> {};

TEST_P(CommandLineTest, HoldsTheModulePathAndTheWholeCommandLine) {
  expectVector(GetParam().text, modulePathAsArgv0(), GetParam().argv1);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, CommandLineTest,
    ::testing::Values(
        CommandLine{"None", u"", nullptr},
        CommandLine{"TwoWordsStayOne", u"-iconic extra", "-iconic extra"},
        CommandLine{"QuotesStayAsTyped", u"\"a b\" c", "\"a b\" c"},
        CommandLine{"OnlySpacesAreNotEmpty", u"  ", "  "},
        CommandLine{"NonAscii", u"\u20ac \U0001F600",
                    "\xe2\x82\xac \xf0\x9f\x98\x80"}),
    [](const auto &info) { return info.param.name; });

}  // namespace argument_vector
