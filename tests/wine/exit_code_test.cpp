// SPDX-License-Identifier: MIT
// How a Windows program ended, as the Wine tests read it. Wine's server
// kills (137) a process whose Linux side is still ending a while after its
// last Windows thread has, as the program's is on a loaded machine; started
// through tests/windows/'s exit_code_launcher, the code Windows saw is
// read, a non-zero one as well as 0. Wine may lose a start on such a
// machine before the program runs (CreateProcessW fails, with Wine 8's
// ERROR_INTERNAL_ERROR or Wine 10's ERROR_WAIT_1): the launcher starts
// it once more, and fails if that is lost too.
#include "wine_fixture.h"

namespace {

// Which of the program's starts Wine loses (lost_start.cpp).
enum class Lost { none, first, every };

struct ExitCase {
  const char *name;
  bool throughLauncher;
  bool slowExit;  // the Linux side ends 1.5 s late (slow_exit.cpp)
  int code;       // the Windows program's
  int expected;   // what the test reads
  Lost lost = Lost::none;
  friend void PrintTo(const ExitCase &c, std::ostream *out) { *out << c.name; }
};

class ExitCodeTest : public WineTest,
                     public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitCodeTest, ReadsTheCodeWindowsSaw) {
  const ExitCase &c = GetParam();
  // Wine's own cmd, which ends with the code asked.
  const std::string cmd = "C:\\windows\\system32\\cmd.exe";
  const std::vector<std::string> arguments = {"/c", "exit",
                                              std::to_string(c.code)};
  std::vector<std::string> preload;
  if (c.slowExit) preload.push_back("LD_PRELOAD=" LIGHTING_SLOW_EXIT_LIBRARY);
  if (c.lost != Lost::none) {
    preload.push_back("LD_PRELOAD=" LIGHTING_LOST_START_LIBRARY);
    preload.push_back("LIGHTING_LOST_START=cmd.exe");
  }
  if (c.lost == Lost::first)
    preload.push_back("LIGHTING_LOST_START_MARK=" +
                      (prefix_.path().parent_path() / "lost-start").string());
  std::unique_ptr<Process> program;
  if (c.throughLauncher) {
    program = runChecked(cmd, arguments, nullptr, preload);
  } else {
    std::vector<std::string> argv = {wineLoader(), cmd};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environment = prefix_.environment();
    environment.insert(environment.end(), preload.begin(), preload.end());
    program =
        std::make_unique<Process>(argv, server_.display(), "", environment);
  }
  EXPECT_EQ(program->wait(30s), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Exits, ExitCodeTest,
    ::testing::Values(
        // The fault the launcher is for: the status Linux reports.
        ExitCase{"SlowExitRunDirectlyIsKilled", false, true, 0, 137},
        ExitCase{"SlowExitThroughTheLauncher", true, true, 0, 0},
        ExitCase{"NonZeroSlowExitThroughTheLauncher", true, true, 3, 3},
        ExitCase{"NonZeroThroughTheLauncher", true, false, 42, 42},
        // A start Wine loses is made once more; a second lost one fails.
        ExitCase{"LostStartIsMadeOnceMore", true, false, 42, 42, Lost::first},
        ExitCase{"EveryStartLostFails", true, false, 0, 127, Lost::every}),
    [](const auto &info) { return info.param.name; });

}  // namespace
