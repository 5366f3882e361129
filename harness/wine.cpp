// SPDX-License-Identifier: MIT
#include "wine.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <system_error>

#include "process.h"

namespace fs = std::filesystem;

namespace {

// Debian's wine64 package keeps them out of PATH.
std::string firstExecutable(std::initializer_list<const char *> paths) {
  for (const char *path : paths)
    if (access(path, X_OK) == 0) return path;
  return {};
}

}  // namespace

std::string wineLoader() {
  return firstExecutable({"/usr/lib/wine/wine64", "/usr/lib/wine/wine"});
}

std::string wineServer() {
  return firstExecutable(
      {"/usr/lib/wine/wineserver64", "/usr/lib/wine/wineserver"});
}

std::vector<std::string> wineEnvironment(const fs::path &prefix) {
  // No messages of Wine's own unless LIGHTING_WINEDEBUG gives its channels
  // (WINEDEBUG's form, for looking into a failure), and no desktop
  // integration (menus, file associations) written for the programs it
  // runs.
  const char *channels = getenv("LIGHTING_WINEDEBUG");
  return {"WINEPREFIX=" + prefix.string(),
          std::string("WINEDEBUG=") + (channels ? channels : "-all"),
          "WINEDLLOVERRIDES=winemenubuilder.exe=d;mscoree=d;mshtml=d"};
}

bool makeTemplatePrefix(const fs::path &prefix) {
  std::error_code ignored;
  fs::remove_all(prefix, ignored);
  const std::vector<std::string> environment = wineEnvironment(prefix);
  // No display: wineboot shows nothing on the user's.
  std::vector<std::string> command = {"env", "-u", "DISPLAY", "-u",
                                      "WAYLAND_DISPLAY"};
  command.insert(command.end(), environment.begin(), environment.end());
  std::vector<std::string> boot = command, wait = command;
  boot.insert(boot.end(), {wineLoader(), "wineboot", "--init"});
  wait.insert(wait.end(), {wineServer(), "--wait"});
  // Wine's first start-up in a prefix is its slowest.
  return runToEnd(boot, std::chrono::seconds(120)).status == 0 &&
         runToEnd(wait, std::chrono::seconds(120)).status == 0 &&
         fs::exists(prefix / "system.reg");
}

fs::path templatePrefix() { return LIGHTING_WINE_PREFIX; }
fs::path windowsBuild() { return LIGHTING_WINDOWS_BUILD; }
std::string windowsProgramPath() {
  return (windowsBuild() / "lighting.exe").string();
}

WinePrefix::WinePrefix(const fs::path &from) {
  // Beside the template, on its file system, where its files can be
  // linked.
  std::string pattern = (from.parent_path() / "wine-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return;
  const fs::path made = fs::path(pattern) / "prefix";
  // The installation's files as links (they are only read), the registry
  // copied, as its server writes it back; all copied where links fail.
  if (runToEnd({"cp", "-al", from.string(), made.string()}).status != 0) {
    std::error_code ignored;
    fs::remove_all(made, ignored);
    if (runToEnd({"cp", "-a", from.string(), made.string()}).status != 0) {
      fs::remove_all(pattern, ignored);
      return;
    }
  }
  for (const char *registry : {"system.reg", "user.reg", "userdef.reg"}) {
    std::error_code error;
    fs::remove(made / registry, error);
    fs::copy_file(from / registry, made / registry, error);
  }
  path_ = made;
}

std::vector<std::string> WinePrefix::serverCommand(
    const std::vector<std::string> &options) const {
  std::vector<std::string> command = {"env"};
  const std::vector<std::string> environment = this->environment();
  command.insert(command.end(), environment.begin(), environment.end());
  command.push_back(wineServer());
  command.insert(command.end(), options.begin(), options.end());
  return command;
}

WinePrefix::~WinePrefix() {
  if (path_.empty()) return;
  runToEnd(serverCommand({"--kill"}));
  std::error_code ignored;
  fs::remove_all(path_.parent_path(), ignored);
}

std::string WinePrefix::windowsPath(const fs::path &host) {
  std::string path = "Z:" + fs::absolute(host).string();
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

namespace {

// The loader, the launcher and its code file, then the program's argv.
std::vector<std::string> throughLauncher(const std::string &launcher,
                                         const fs::path &codeFile,
                                         const std::vector<std::string> &argv) {
  std::vector<std::string> command = {wineLoader(), launcher,
                                      WinePrefix::windowsPath(codeFile)};
  command.insert(command.end(), argv.begin(), argv.end());
  return command;
}

}  // namespace

WindowsProcess::WindowsProcess(const std::string &launcher,
                               const fs::path &codeFile,
                               const std::vector<std::string> &argv,
                               const std::string &display,
                               const std::vector<std::string> &environment,
                               const StartGate *gate)
    : Process(throughLauncher(launcher, codeFile, argv), display, "",
              environment, gate),
      codeFile_(codeFile) {}

std::optional<int> WindowsProcess::wait(std::chrono::milliseconds timeout) {
  const std::optional<int> ended = Process::wait(timeout);
  if (!ended) return ended;
  std::ifstream file(codeFile_);
  unsigned long code = 0;
  if (file >> code) return int(code);
  return ended;
}
