// SPDX-License-Identifier: MIT
// What the desktops' files (desktop_*.cpp) share: files, the screen's
// size, and the wait for a desktop to come up.
#pragma once

#include <X11/Xlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "desktop.h"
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
