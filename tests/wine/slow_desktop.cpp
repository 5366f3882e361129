// SPDX-License-Identifier: MIT
// Preloaded into Wine by wine_desktop_test: Wine's desktop process
// (explorer.exe) opens its X display 11 s late, longer than the 10 s a
// program that starts it waits for it, as it can be on a heavily loaded
// machine. A stand-in at a seam the tests cannot reach otherwise: that
// load cannot be made to order. Every other process is left alone.
#include <dlfcn.h>
#include <strings.h>
#include <unistd.h>

#include <fstream>
#include <string>

struct _XDisplay;

namespace {

// Whether the process runs explorer.exe: a Wine process's command line
// holds the Windows program's path after the loader's.
bool isWinesDesktop() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  for (std::string argument; std::getline(in, argument, '\0');) {
    const size_t slash = argument.find_last_of("/\\");
    const std::string name =
        slash == std::string::npos ? argument : argument.substr(slash + 1);
    if (strcasecmp(name.c_str(), "explorer.exe") == 0) return true;
  }
  return false;
}

}  // namespace

extern "C" _XDisplay *XOpenDisplay(const char *name) {
  using Open = _XDisplay *(*)(const char *);
  static const Open open =
      reinterpret_cast<Open>(dlsym(RTLD_NEXT, "XOpenDisplay"));
  static bool delayed = false;
  if (!delayed && isWinesDesktop()) {
    delayed = true;
    sleep(11);
  }
  return open(name);
}
