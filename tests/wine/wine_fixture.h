// SPDX-License-Identifier: MIT
// The Windows program (build-windows/lighting.exe) under Wine, on our own
// Xvfb under openbox, in a Wine prefix of the test's own, looked at and
// used through XTest as the Linux program's tests do. Under a window
// manager, as on Windows, a new window is activated and takes the keys;
// Wine on a bare X server leaves that to the manager there is not.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "desktop.h"
#include "image.h"
#include "process.h"
#include "program_checks.h"
#include "program_driver.h"
#include "wait.h"
#include "wine.h"
#include "x11_session.h"
#include "xvfb.h"
// After gtest: Xlib's None and Bool macros clash with its names.
#include <X11/keysym.h>

// A folder name with French, German and Chinese letters, in UTF-8: no
// legacy code page (Western, Central European, East Asian) has them all.
inline constexpr char kNonAsciiFolder[] =
    "Lumi\xc3\xa8re \xc3\xbcnd \xe5\x85\x89";

// The Windows packages' name, without .zip or .msi.
inline const std::string kWindowsPackage =
    "lighting-" LIGHTING_VERSION "-windows-x86_64";

// A tests/windows/ GoogleTest program's run ended with all its tests
// passed; else the test fails with its report, whose "[  SKIPPED ]" marks
// are reworded: CTest would take them for this test's own skip, and hide
// the failure.
inline void expectTestsPassed(const Finished &run) {
  auto quoted = [](std::string text) {
    const std::string mark = "[  SKIPPED ]";
    for (size_t at = text.find(mark); at != std::string::npos;
         at = text.find(mark, at))
      text.replace(at, mark.size(), "[  skipped ]");
    return text;
  };
  EXPECT_EQ(run.status, 0) << quoted(run.output) << quoted(run.errors);
}

class WineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(server_.display(), "") << "Xvfb did not start";
    ASSERT_FALSE(wineLoader().empty()) << "Wine is not installed";
    ASSERT_TRUE(std::filesystem::exists(templatePrefix() / "system.reg"))
        << "no Wine prefix in " << templatePrefix()
        << " (the wine_prefix test makes it)";
    ASSERT_FALSE(prefix_.path().empty()) << "no Wine prefix of the test's own";
    desktop_ =
        std::make_unique<Desktop>(DesktopKind::openbox, server_.display());
    ASSERT_TRUE(desktop_->error().empty()) << desktop_->error();
    x_ = std::make_unique<X11Session>(server_.display());
    ASSERT_NE(x_->display(), nullptr);
    ASSERT_EQ(startWineDesktop(), "");
  }

  // Wine's desktop, made and taking input before the test starts a
  // program (a program that finds none starts it and waits only 10 s for
  // it), and held for the test (desktop_start.cpp). The error, or "".
  std::string startWineDesktop() {
    // Its output to a file: the desktop keeps what it inherits open.
    const std::filesystem::path log =
        prefix_.path().parent_path() / "desktop-start.log";
    const std::chrono::milliseconds wait = patient(20s);
    session_ = std::make_unique<Process>(
        std::vector<std::string>{wineLoader(), windowsTest("desktop_start"),
                                 std::to_string(wait.count())},
        server_.display(), log.string(), environment());
    auto written = [&] {
      std::ifstream in(log);
      std::stringstream text;
      text << in.rdbuf();
      return text.str();
    };
    std::optional<int> ended;
    const bool ready = waitUntil(
        [&] {
          ended = session_->wait(0ms);
          return ended ||
                 written().find("desktop ready\n") != std::string::npos;
        },
        30s);
    if (ready && !ended) return "";
    return "desktop_start " +
           (ended ? "ended with " + std::to_string(*ended) : "not ready") +
           ": " + written();
  }

  // The environment of the test's Windows programs: the prefix's and the
  // test's own entries, given before SetUp.
  std::vector<std::string> environment() const {
    std::vector<std::string> entries = prefix_.environment();
    entries.insert(entries.end(), extraEnvironment_.begin(),
                   extraEnvironment_.end());
    return entries;
  }

  // A Windows program under Wine with these arguments, on the test's
  // server; held at the gate if one is given.
  std::unique_ptr<Process> run(const std::string &program,
                               const std::vector<std::string> &arguments = {},
                               const StartGate *gate = nullptr) {
    std::vector<std::string> argv = {wineLoader(), program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return std::make_unique<Process>(argv, server_.display(), "", environment(),
                                     gate);
  }
  std::unique_ptr<Process> start(const std::vector<std::string> &arguments = {},
                                 const StartGate *gate = nullptr) {
    return run(windowsProgramPath(), arguments, gate);
  }

  // As run, the program given by its Windows path (WinePrefix::windowsPath
  // for a file of the host), through tests/windows/'s exit_code_launcher:
  // its wait() gives the exit code Windows saw, for the tests that check
  // how it ended (Wine's server may kill a program still ending on the
  // Linux side, 137, though Windows saw 0). Extra environment entries
  // ("NAME=VALUE") if given.
  std::unique_ptr<Process> runChecked(
      const std::string &windowsProgram,
      const std::vector<std::string> &arguments,
      const StartGate *gate = nullptr,
      const std::vector<std::string> &environment = {}) {
    std::vector<std::string> argv = {windowsProgram};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> entries = this->environment();
    entries.insert(entries.end(), environment.begin(), environment.end());
    const std::filesystem::path codeFile =
        prefix_.path().parent_path() /
        ("exit-code-" + std::to_string(++codeFiles_));
    return std::make_unique<WindowsProcess>(windowsTest("exit_code_launcher"),
                                            codeFile, argv, server_.display(),
                                            entries, gate);
  }
  std::unique_ptr<Process> startChecked(
      const std::vector<std::string> &arguments = {},
      const StartGate *gate = nullptr) {
    return runChecked(WinePrefix::windowsPath(windowsProgramPath()), arguments,
                      gate);
  }

  // A Windows program run to its end under Wine, on the test's server,
  // with extra environment entries ("NAME=VALUE").
  Finished runToEnd(const std::string &program,
                    const std::vector<std::string> &arguments = {},
                    const std::vector<std::string> &environment = {}) {
    std::vector<std::string> argv = {"env", "DISPLAY=" + server_.display()};
    for (const std::string &entry : this->environment()) argv.push_back(entry);
    argv.insert(argv.end(), environment.begin(), environment.end());
    argv.push_back(wineLoader());
    argv.push_back(program);
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return ::runToEnd(argv);
  }

  // The .zip unpacked into the folder; the folder it holds.
  static std::filesystem::path unpackZip(const std::filesystem::path &folder) {
    std::filesystem::create_directories(folder);
    const std::filesystem::path zip =
        windowsBuild() / (kWindowsPackage + ".zip");
    EXPECT_TRUE(std::filesystem::exists(zip))
        << zip << " (cpack in the Windows build)";
    EXPECT_EQ(::runToEnd({"cmake", "-E", "chdir", folder.string(), "cmake",
                          "-E", "tar", "xf", zip.string()})
                  .status,
              0);
    return folder / kWindowsPackage;
  }

  // A program of tests/windows/ (a probe, a test).
  static std::string windowsTest(const std::string &name) {
    return (windowsBuild() / "tests/windows" / (name + ".exe")).string();
  }
  // tests/windows/'s window_probe, and what it prints.
  static std::string windowProbe() { return windowsTest("window_probe"); }
  // What tests/windows/'s installation_probe prints: its lines, each
  // split into its fields at the tabs.
  std::vector<std::vector<std::string>> installationProbe(
      const std::vector<std::string> &arguments) {
    const Finished probe =
        runToEnd(windowsTest("installation_probe"), arguments);
    EXPECT_EQ(probe.status, 0) << probe.errors;
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(probe.output);
    for (std::string line; std::getline(in, line);) {
      std::vector<std::string> fields;
      std::istringstream fieldsIn(line);
      for (std::string field; std::getline(fieldsIn, field, '\t');)
        fields.push_back(field);
      lines.push_back(fields);
    }
    return lines;
  }

  // The class and title of the foreground window, as Windows sees it.
  std::string foregroundWindow() {
    return runToEnd(windowProbe(), {"foreground"}).output;
  }

  // Starts the program and waits for its window to show the grey cube
  // (Wine's own start-up comes first: a few seconds on a loaded machine);
  // None, with the test failed, if it does not.
  // Through the exit-code launcher if `checked` (the program's pid is
  // then the launcher's).
  Window startAndWaitForCube(std::unique_ptr<Process> &program,
                             bool checked = false) {
    program = checked ? startChecked() : start();
    return waitForCube(*x_);
  }

  // Presses the Up key on the window once openbox has given it the
  // keyboard's focus (the cube may show a while before); false, with no
  // key pressed, if it does not.
  bool pressUpOn(Window window) {
    if (!x_->waitForFocus(window)) return false;
    const X11Session::Rect area = x_->geometry(window);
    x_->pressKey(XK_Up, area.x + area.width / 2, area.y + area.height / 2);
    return true;
  }

  Xvfb server_;
  WinePrefix prefix_;  // its Windows processes end before the server
  std::unique_ptr<Process> session_;  // desktop_start, holding the session
  std::unique_ptr<Desktop> desktop_;
  std::unique_ptr<X11Session> x_;
  std::vector<std::string> extraEnvironment_;
  int codeFiles_ = 0;  // made by runChecked
};
