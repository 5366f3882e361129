// SPDX-License-Identifier: MIT
// A test's scratch directory that cannot simply be removed when it goes
// (what a program run as nobody left read-only in it, a file of
// someone else's) never takes the test program down: it is made
// removable where it can be, and named on standard error where not.
#include "scratch_directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

// As nobody, keeping root's saved IDs to come back with; false if not root.
bool actAsNobody() {
  return geteuid() == 0 && setresgid(kNobody, kNobody, 0) == 0 &&
         setresuid(kNobody, kNobody, 0) == 0;
}
void actAsRootAgain() {
  if (setresuid(0, 0, 0) != 0 || setresgid(0, 0, 0) != 0) _exit(3);
}

void makeFolderWithAFile(const fs::path &folder, fs::perms mode) {
  fs::create_directory(folder);
  std::ofstream(folder / "file") << "left behind\n";
  fs::permissions(folder, mode);
}

struct Leftover {
  const char *name;
  bool someoneElses;  // made by root, removed by nobody
  int exitCode;       // 0: removed, 1: left behind
  const char *words;  // on standard error
  friend void PrintTo(const Leftover &l, std::ostream *out) { *out << l.name; }
};

class ScratchDirectoryTest : public ::testing::TestWithParam<Leftover> {};

// In a child process, which ends with 0 if the directory was removed.
TEST_P(ScratchDirectoryTest, IsRemovedOrNamedWithoutEndingTheProgram) {
  const Leftover &leftover = GetParam();
  if (leftover.someoneElses && geteuid() != 0)
    GTEST_SKIP() << "a file of someone else's takes root to make";
  EXPECT_EXIT(
      {
        fs::path path;
        {
          std::unique_ptr<ScratchDirectory> scratch;
          if (leftover.someoneElses) {
            scratch = std::make_unique<ScratchDirectory>();
            fs::permissions(scratch->path(), fs::perms::all);
            makeFolderWithAFile(scratch->path() / "theirs", fs::perms(0755));
            if (!actAsNobody()) _exit(2);
          } else {
            actAsNobody();  // as sway runs, when the test can
            scratch = std::make_unique<ScratchDirectory>();
            makeFolderWithAFile(scratch->path() / "read-only", fs::perms(0500));
          }
          path = scratch->path();
        }
        const bool left = fs::exists(path);
        if (leftover.someoneElses) {
          actAsRootAgain();
          fs::remove_all(path);
        }
        std::exit(left ? 1 : 0);
      },
      ::testing::ExitedWithCode(leftover.exitCode), leftover.words);
}

INSTANTIATE_TEST_SUITE_P(
    Leftovers, ScratchDirectoryTest,
    ::testing::Values(
        Leftover{"ReadOnlyFolderOfItsOwn", false, 0, "^$"},
        Leftover{"FolderOfSomeoneElses", true, 1,
                 "could not remove /tmp/lighting-test-.*: Permission denied"}),
    [](const auto &info) { return info.param.name; });

}  // namespace
