// SPDX-License-Identifier: MIT
// Preloaded into Wine by exit_code_test, wine_desktop_test and
// windows_side_test: the Linux process Wine starts for the Windows program
// LIGHTING_LOST_START names ("cmd.exe", "explorer.exe") dies, killed, before
// Wine has made it a Windows process, as a start of Wine's dies on a heavily
// loaded machine (the parent's CreateProcessW then fails, with
// ERROR_INTERNAL_ERROR on Wine 8 and ERROR_WAIT_1 on Wine 10, and nothing of
// the program has run). Only a start with an argument that begins with
// LIGHTING_LOST_START_ARGUMENT, where that is set (a program's start of
// itself). Only the first such start dies where LIGHTING_LOST_START_MARK
// names a file that does not exist yet (made then); every one where it is
// unset. A stand-in at a seam the tests cannot reach otherwise: that load
// cannot be made to order.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <strings.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// The process's command line: Wine's loaders' own paths, then the
// Windows program's and its arguments.
std::vector<std::string> commandLine() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::vector<std::string> arguments;
  for (std::string argument; std::getline(in, argument, '\0');)
    arguments.push_back(argument);
  return arguments;
}

// The file name of the first ".exe" on the command line: the Windows
// program a Wine process runs.
std::string windowsProgram(const std::vector<std::string> &arguments) {
  for (const std::string &argument : arguments) {
    if (argument.size() < 4 ||
        strcasecmp(argument.c_str() + argument.size() - 4, ".exe") != 0)
      continue;
    const size_t slash = argument.find_last_of("/\\");
    return slash == std::string::npos ? argument : argument.substr(slash + 1);
  }
  return {};
}

bool hasArgumentBeginningWith(const std::vector<std::string> &arguments,
                              const char *start) {
  for (const std::string &argument : arguments)
    if (argument.rfind(start, 0) == 0) return true;
  return false;
}

__attribute__((constructor)) void loseTheStart() {
  const char *word = getenv("LIGHTING_LOST_START");
  if (word == nullptr) return;
  const std::vector<std::string> arguments = commandLine();
  if (strcasecmp(windowsProgram(arguments).c_str(), word) != 0) return;
  const char *argument = getenv("LIGHTING_LOST_START_ARGUMENT");
  if (argument != nullptr && !hasArgumentBeginningWith(arguments, argument))
    return;
  if (const char *mark = getenv("LIGHTING_LOST_START_MARK")) {
    const int made = open(mark, O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (made < 0) return;  // its one lost start is over
    close(made);
  }
  raise(SIGKILL);
}

}  // namespace
