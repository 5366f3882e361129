// SPDX-License-Identifier: MIT
// The argument vector the entry builds for main: argument_vector_cases.h's
// command lines, and module paths only a test can choose. GetModuleFileNameW
// is a stand-in here (Linux cannot choose the running module's path): it
// truncates as current Windows does, or as Windows XP and Wine do, without
// a terminator.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "argument_vector_cases.h"
#include "platform/truncation.h"

namespace {
std::u16string modulePath;
bool unterminatedWhenTruncated = false;
}  // namespace

DWORD WINAPI GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size) {
  if (module != nullptr) return 0;
  if (unterminatedWhenTruncated && modulePath.size() >= size) {
    modulePath.copy(fileName, size);  // every unit, no terminator
    return size;
  }
  return copyTruncated(modulePath, fileName, size);
}

// The command lines' module path, as the device has it.
std::string modulePathAsArgv0() {
  modulePath = u"\\Windows\\lighting.exe";
  unterminatedWhenTruncated = false;
  return "/Windows/lighting.exe";
}

namespace {

struct Entry {
  const char *name;
  std::u16string path, commandLine;
  std::string argv0;
  const char *argv1;          // null: argc is 1
  bool unterminated = false;  // the module path, when cut, as Wine gives it
  friend void PrintTo(const Entry &c, std::ostream *out) { *out << c.name; }
};

class ArgumentVectorTest : public ::testing::TestWithParam<Entry> {};

TEST_P(ArgumentVectorTest, HoldsThePathAndTheWholeCommandLine) {
  const Entry &c = GetParam();
  modulePath = c.path;
  unterminatedWhenTruncated = c.unterminated;
  argument_vector::expectVector(c.commandLine, c.argv0, c.argv1);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, ArgumentVectorTest,
    ::testing::Values(
        Entry{"DeviceStylePath", u"\\Windows\\demo.exe", u"",
              "/Windows/demo.exe", nullptr},
        Entry{"TwoWordsStayOne", u"/usr/bin/lighting", u"-iconic extra",
              "/usr/bin/lighting", "-iconic extra"},
        Entry{"OnlySpacesAreNotEmpty", u"/l", u"  ", "/l", "  "},
        Entry{"NonAscii", u"\\caf\u00e9\\\U0001F600", u"\u20ac",
              "/caf\xc3\xa9/\xf0\x9f\x98\x80", "\xe2\x82\xac"},
        Entry{"PathOverMaxPathIsCut", u"\\" + std::u16string(300, u'a'), u"",
              "/" + std::string(MAX_PATH - 2, 'a'), nullptr},
        Entry{"PathOverMaxPathCutWithoutTerminator",
              u"\\" + std::u16string(300, u'a'), u"-x",
              "/" + std::string(MAX_PATH - 2, 'a'), "-x", true},
        Entry{"PathOfMaxPathUnitsWithoutTerminator",
              u"\\" + std::u16string(MAX_PATH - 1, u'b'), u"",
              "/" + std::string(MAX_PATH - 2, 'b'), nullptr, true}),
    [](const auto &info) { return info.param.name; });

}  // namespace
