// SPDX-License-Identifier: MIT
// What the desktops' files (desktop_*.cpp) share: files, the screen's
// size, and the wait for a desktop to come up.
#pragma once

#include <X11/Xlib.h>
#include <link.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "desktop.h"
#include "process.h"
#include "wait.h"

namespace desktop_parts {

namespace fs = std::filesystem;

// How long a desktop may take to come up, on a busy machine.
inline constexpr auto kStartUpDeadline = 15s;

// sway refuses to run as root: it runs as nobody, in a folder of its own.
inline constexpr int kSwayUser = 65534;

inline std::string contents(const fs::path &file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline bool write(const fs::path &file, const std::string &text) {
  std::ofstream out(file);
  return bool(out << text);
}

// A line of sway's configuration that writes the name of the socket it
// made into `named`, whole (written beside it, then moved there).
inline std::string swayNamingItsSocket(const fs::path &named) {
  const std::string part = named.string() + ".part";
  return "exec sh -c 'echo \"$WAYLAND_DISPLAY\" > \"" + part + "\" && mv \"" +
         part + "\" \"" + named.string() + "\"'\n";
}

struct ScreenSize {
  int width = 0, height = 0;
};

inline ScreenSize screenSizeOf(const std::string &display) {
  Display *x = XOpenDisplay(display.c_str());
  if (x == nullptr) return {};
  const ScreenSize size{DisplayWidth(x, DefaultScreen(x)),
                        DisplayHeight(x, DefaultScreen(x))};
  XCloseDisplay(x);
  return size;
}

// The dynamic loader the harness itself runs under (its PT_INTERP).
inline std::string programLoader() {
  std::string loader;
  dl_iterate_phdr(
      [](dl_phdr_info *info, size_t, void *out) {
        for (int i = 0; i < info->dlpi_phnum; ++i)
          if (info->dlpi_phdr[i].p_type == PT_INTERP)
            *static_cast<std::string *>(out) = reinterpret_cast<const char *>(
                info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
        return 1;  // the program is the first object
      },
      &loader);
  return loader;
}

// kwin_wayland carries a file capability (cap_sys_resource): where the
// capability bounding set lacks it (in a container), exec refuses the file
// with EPERM. Started through the dynamic loader it runs without it, and
// then takes its own Qt platform plugin only when told to.
inline bool runThroughLoader(std::vector<std::string> &command,
                             std::vector<std::string> &environment) {
  if (prctl(PR_CAPBSET_READ, CAP_SYS_RESOURCE, 0, 0, 0) == 1) return true;
  const std::string loader = programLoader();
  if (loader.empty()) return false;
  std::string program;
  std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
  for (std::string folder; program.empty() && std::getline(path, folder, ':');)
    if (access((folder + "/" + command[0]).c_str(), X_OK) == 0)
      program = folder + "/" + command[0];
  if (program.empty()) return false;
  command[0] = program;
  command.insert(command.begin(), loader);
  environment.push_back("KWIN_FORCE_OWN_QPA=1");
  return true;
}

// kwin_wayland started with the command and environment (through the
// dynamic loader where it must be), its output in log; nothing, with the
// error said, where neither it nor the loader is found.
inline std::unique_ptr<Process> startKwin(std::vector<std::string> command,
                                          std::vector<std::string> environment,
                                          const std::string &display,
                                          const std::string &log,
                                          std::string &error) {
  if (!runThroughLoader(command, environment)) {
    error =
        "kwin_wayland cannot be started here: neither it nor the dynamic "
        "loader found";
    return nullptr;
  }
  return std::make_unique<Process>(command, display, log, environment);
}

}  // namespace desktop_parts

template <typename Ready>
bool Desktop::waitFor(const std::string &what, Ready ready) {
  std::optional<int> ended;
  const bool done = waitUntil(
      [&] {
        if (ready()) return true;
        ended = process_->wait(0ms);
        return ended.has_value();
      },
      desktop_parts::kStartUpDeadline);
  if (done && !ended) return true;
  const std::string name = nameOf(kind_);
  error_ =
      name + " did not start: " +
      (ended
           ? "it ended with status " + std::to_string(*ended)
           : "no " + what + " after " +
                 std::to_string(
                     patient(desktop_parts::kStartUpDeadline).count() / 1000) +
                 " s") +
      "; the end of its log:\n" + logTail();
  return false;
}
