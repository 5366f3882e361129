// SPDX-License-Identifier: MIT
// sway's own word on its windows, and its commands: swaymsg, as the user
// sway runs as, to its socket in the desktop's runtime folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "desktop.h"
#include "process.h"

inline Finished swaymsg(const Desktop &desktop,
                        const std::vector<std::string> &arguments) {
  namespace fs = std::filesystem;
  fs::path ipc;
  for (const auto &entry :
       fs::directory_iterator(fs::path(desktop.waylandDisplay()).parent_path()))
    if (entry.path().filename().string().starts_with("sway-ipc."))
      ipc = entry.path();
  std::vector<std::string> command = {
      "setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "swaymsg",
      "-s",      ipc.string()};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return runToEnd(command);
}

// How many windows with that app_id sway has.
inline int swayWindows(const Desktop &desktop, const char *appId) {
  const std::string tree = swaymsg(desktop, {"-t", "get_tree"}).output;
  const std::string named = std::string("\"app_id\": \"") + appId + "\"";
  int count = 0;
  for (size_t at = tree.find(named); at != std::string::npos;
       at = tree.find(named, at + 1))
    ++count;
  return count;
}
