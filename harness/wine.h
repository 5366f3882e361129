// SPDX-License-Identifier: MIT
// Wine, to run the Windows program on the tests' own X servers: its
// loader, and Wine prefixes (a Windows installation each, with a Windows
// server of its own), one made once for the tests (makeTemplatePrefix) and
// a private copy of it for each test.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "process.h"

// Wine's 64-bit loader and its server; empty when Wine is not installed.
std::string wineLoader();
std::string wineServer();

// The environment a Windows program runs in under Wine, with the prefix.
std::vector<std::string> wineEnvironment(const std::filesystem::path &prefix);

// Makes a new prefix (wineboot) and waits for its server to end: true when
// it is ready.
bool makeTemplatePrefix(const std::filesystem::path &prefix);

// The prefix the build's tests share as a template (made by the
// wine_prefix test), the Windows build (the windows preset's folder) and
// the program in it, set by the build.
std::filesystem::path templatePrefix();
std::filesystem::path windowsBuild();
std::string windowsProgramPath();

// A private copy of a template prefix, beside it: its Windows (files
// shared with the template, its registry its own) and so its Windows
// server, whose windows no other test's programs see. Going, it ends that
// server with every Windows process still running in it, and is removed.
class WinePrefix {
 public:
  explicit WinePrefix(const std::filesystem::path &from = templatePrefix());
  ~WinePrefix();
  WinePrefix(const WinePrefix &) = delete;
  WinePrefix &operator=(const WinePrefix &) = delete;

  // Empty when it could not be made.
  const std::filesystem::path &path() const { return path_; }
  std::vector<std::string> environment() const {
    return wineEnvironment(path_);
  }
  // The prefix's wineserver with these options, as a command to run.
  std::vector<std::string> serverCommand(
      const std::vector<std::string> &options) const;

  // The Windows path of a file of the host ("Z:\\tmp\\...").
  static std::string windowsPath(const std::filesystem::path &host);

 private:
  std::filesystem::path path_;
};

// A Windows program under Wine started through tests/windows/'s
// exit_code_launcher (its Windows path given), which writes the program's
// exit code, as Windows saw it, to the code file: wait() gives that code
// once the launcher has ended. Wine's server kills a process whose Linux
// side still runs a while after its last Windows thread ended (137), so
// the launcher's own status is taken only where it wrote no code.
class WindowsProcess : public Process {
 public:
  WindowsProcess(const std::string &launcher,
                 const std::filesystem::path &codeFile,
                 const std::vector<std::string> &argv,
                 const std::string &display,
                 const std::vector<std::string> &environment,
                 const StartGate *gate = nullptr);

  std::optional<int> wait(std::chrono::milliseconds timeout) override;

 private:
  std::filesystem::path codeFile_;
};
