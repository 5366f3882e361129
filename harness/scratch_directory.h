// SPDX-License-Identifier: MIT
// A directory of a test's own under /tmp, removed with everything in it
// when the object goes; an empty path if it could not be made. What a
// program left in it read-only (sway, run as nobody, leaves a 0500
// folder) is made writable and removed too; what still cannot be removed
// is left, named on standard error, and the test goes on.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = "/tmp/lighting-test-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchDirectory() {
    if (path_.empty() || removeAll().empty()) return;
    allowRemoval();
    const std::string failure = removeAll();
    if (!failure.empty())
      std::cerr << "could not remove " << path_.string() << ": " << failure
                << "\n";
  }
  ScratchDirectory(const ScratchDirectory &) = delete;
  ScratchDirectory &operator=(const ScratchDirectory &) = delete;

  const std::filesystem::path &path() const { return path_; }

 private:
  // Empty once it is gone; else why it is not.
  std::string removeAll() const {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
    return error ? error.message() : "";
  }

  // Write and search permission on every folder in it, where it can be
  // given: what removing their entries takes.
  void allowRemoval() const {
    namespace fs = std::filesystem;
    std::error_code error;
    const auto allow = [&](const fs::path &folder) {
      fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add,
                      error);
    };
    allow(path_);
    for (fs::recursive_directory_iterator it(path_, error), end;
         !error && it != end; it.increment(error)) {
      if (it->is_directory(error) && !it->is_symlink(error)) allow(it->path());
      error.clear();
    }
  }

  std::filesystem::path path_;
};
