// SPDX-License-Identifier: MIT
// Preloaded into Wine by exit_code_test and wine_desktop_test: the Linux
// process Wine starts for the Windows program LIGHTING_LOST_START names
// ("cmd.exe", "explorer.exe") dies, killed, before Wine has made it a
// Windows process, as a start of Wine's dies on a heavily loaded machine
// (the parent's CreateProcessW then fails, with ERROR_INTERNAL_ERROR on
// Wine 8 and ERROR_WAIT_1 on Wine 10, and nothing of the program has
// run). Only the first such start dies where LIGHTING_LOST_START_MARK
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

namespace {

// The file name of the first ".exe" on the process's command line: the
// Windows program a Wine process runs (after Wine's loaders' own paths).
std::string windowsProgram() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  for (std::string argument; std::getline(in, argument, '\0');) {
    if (argument.size() < 4 ||
        strcasecmp(argument.c_str() + argument.size() - 4, ".exe") != 0)
      continue;
    const size_t slash = argument.find_last_of("/\\");
    return slash == std::string::npos ? argument : argument.substr(slash + 1);
  }
  return {};
}

__attribute__((constructor)) void loseTheStart() {
  const char *word = getenv("LIGHTING_LOST_START");
  if (word == nullptr || strcasecmp(windowsProgram().c_str(), word) != 0)
    return;
  if (const char *mark = getenv("LIGHTING_LOST_START_MARK")) {
    const int made = open(mark, O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (made < 0) return;  // its one lost start is over
    close(made);
  }
  raise(SIGKILL);
}

}  // namespace
