// SPDX-License-Identifier: MIT
// Where the start lock lives: one name per display however DISPLAY spells
// it, and a folder nobody else can put a lock of their own in.
#include "platform/x11/start_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/linux/start_lock_file.h"
#include "scratch_directory.h"

namespace {

namespace fs = std::filesystem;

struct Spelling {
  const char *display;
  std::optional<std::string> key;
  friend void PrintTo(const Spelling &s, std::ostream *out) {
    *out << '"' << s.display << '"';
  }
};

class DisplayKeyTest : public ::testing::TestWithParam<Spelling> {};

TEST_P(DisplayKeyTest, NamesEachDisplayOnce) {
  EXPECT_EQ(displayKey(GetParam().display), GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(
    Spellings, DisplayKeyTest,
    ::testing::Values(
        Spelling{":0", ":0"}, Spelling{":0.0", ":0"}, Spelling{":0.1", ":0"},
        Spelling{"unix:0", ":0"}, Spelling{"unix:0.1", ":0"},
        Spelling{"unix/:0", ":0"}, Spelling{":12", ":12"},
        // TCP, as ssh forwards a display: another server.
        Spelling{"localhost:10.0", "localhost:10"},
        Spelling{"tcp/localhost:10", "localhost:10"},
        Spelling{"host.example:1.2", "host.example:1"},
        Spelling{"", std::nullopt}, Spelling{"nothing", std::nullopt},
        Spelling{":", std::nullopt}, Spelling{":x", std::nullopt},
        Spelling{":0.", std::nullopt}, Spelling{":0.0.0", std::nullopt},
        Spelling{":99999999999", std::nullopt}));

TEST(StartLockFileTest, AnyHostGivesOnePlainFileInTheFolder) {
  EXPECT_EQ(startLockFile("/run/user/1000", ":0"),
            "/run/user/1000/lighting-start-:0.lock");
  const fs::path odd = startLockFile("/run/user/1000", "../a/b c%:0");
  EXPECT_EQ(odd.parent_path(), "/run/user/1000");
  EXPECT_EQ(odd.filename(), "lighting-start-..%2Fa%2Fb%20c%25:0.lock");
  // A byte over 0x7F is escaped as that byte, where char is signed too.
  EXPECT_EQ(startLockFile("/run/user/1000", "h\xc3\xb4te:0"),
            "/run/user/1000/lighting-start-h%C3%B4te:0.lock");
}

class StartLockFolderTest : public ::testing::Test {
 protected:
  fs::path ownFolder() const {
    return scratch_.path() / ("lighting-" + std::to_string(geteuid()));
  }
  ScratchDirectory scratch_;
};

TEST_F(StartLockFolderTest, IsTheRuntimeFolderWhereItIsSet) {
  EXPECT_EQ(startLockFolder("/run/user/1000", scratch_.path()),
            "/run/user/1000");
  EXPECT_FALSE(fs::exists(ownFolder()));
}

TEST_F(StartLockFolderTest, ElseAPrivateFolderOfTheUsersMadeOnce) {
  for (const char *runtime : {static_cast<const char *>(nullptr), "", "run"}) {
    EXPECT_EQ(startLockFolder(runtime, scratch_.path()), ownFolder().string())
        << (runtime ? runtime : "unset");
    struct stat status {};
    ASSERT_EQ(lstat(ownFolder().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
  }
}

// Someone else could have made the name first, open to others or as a link
// to a folder of theirs: then there is no lock, not a lock they can hold.
TEST_F(StartLockFolderTest, RefusesAFolderThatIsNotPrivate) {
  fs::create_directory(ownFolder());
  fs::permissions(ownFolder(), fs::perms(0755));
  EXPECT_EQ(startLockFolder(nullptr, scratch_.path()), std::nullopt);

  fs::remove(ownFolder());
  fs::create_directory(scratch_.path() / "elsewhere");
  fs::permissions(scratch_.path() / "elsewhere", fs::perms(0700));
  fs::create_directory_symlink(scratch_.path() / "elsewhere", ownFolder());
  EXPECT_EQ(startLockFolder(nullptr, scratch_.path()), std::nullopt);

  fs::remove(ownFolder());
  std::fclose(std::fopen(ownFolder().c_str(), "w"));
  EXPECT_EQ(startLockFolder(nullptr, scratch_.path()), std::nullopt);
  fs::remove(ownFolder());

  if (geteuid() != 0) return;  // only root can give a folder away
  fs::create_directory(ownFolder());
  fs::permissions(ownFolder(), fs::perms(0700));
  ASSERT_EQ(chown(ownFolder().c_str(), 65534, 65534), 0);
  EXPECT_EQ(startLockFolder(nullptr, scratch_.path()), std::nullopt);
}

}  // namespace
