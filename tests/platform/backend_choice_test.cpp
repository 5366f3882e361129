// SPDX-License-Identifier: MIT
// The choice between the native Wayland backend and X11, in a real
// compositor's session (weston, headless: the choice needs only its
// socket): each environment a user may start the program in, under both
// defaults (backend_default.h), and the program's own.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <wayland-client.h>

#include <string>
#include <vector>

#include "platform/wayland/backend_default.h"
#include "process.h"
#include "scratch_directory.h"
#include "wait.h"

namespace {

// Runs a small probe program under one controlled environment after another and checks which
// backend it prints, what it says on standard error and how it exits. One headless weston, started
// once for the suite in a scratch folder, serves all the cases, with a dead socket beside its live
// one. Each case is a table row, run through the probe in three modes: one for either default,
// then the program's own choice, which must match the row's column for the default built in.
enum class Backend { x11, wayland, refused };

// The name becomes the end of the test's name, so it must be unique and hold only letters, digits
// and underscores.
struct ChoiceCase {
  const char *name;
  // NAME=VALUE entries, the whole environment but XDG_RUNTIME_DIR (the
  // session's, holding the live "wayland-0" and the dead "gone").
  std::vector<std::string> environment;
  Backend waylandByDefault, x11ByDefault;
  // Empty: nothing may be printed; else what standard error must say.
  std::string says;
  // False leaves XDG_RUNTIME_DIR unset, so a bare socket name such as wayland-0 has no folder to
  // be looked up in.
  bool withRuntimeFolder = true;
};

// Where a row's two backends differ, the default decides: Both gives Wayland under one and X11
// under the other, while SwitchToWayland gives Wayland under either.
const std::vector<ChoiceCase> kChoiceCases = {
    {"NoVariables", {}, Backend::x11, Backend::x11, ""},
    {"OnlyDisplay", {"DISPLAY=:97"}, Backend::x11, Backend::x11, ""},
    {"OnlyWaylandDisplay",
     {"WAYLAND_DISPLAY=wayland-0"},
     Backend::wayland,
     Backend::x11,
     ""},
    {"Both",
     {"DISPLAY=:97", "WAYLAND_DISPLAY=wayland-0"},
     Backend::wayland,
     Backend::x11,
     ""},
    {"DeadSocket",
     {"DISPLAY=:97", "WAYLAND_DISPLAY=gone"},
     Backend::x11,
     Backend::x11,
     ""},
    {"NoSuchSocket",
     {"DISPLAY=:97", "WAYLAND_DISPLAY=never-was"},
     Backend::x11,
     Backend::x11,
     ""},
    // libwayland would take an empty name for wayland-0, which is live.
    {"EmptyWaylandDisplay",
     {"DISPLAY=:97", "WAYLAND_DISPLAY="},
     Backend::x11,
     Backend::x11,
     ""},
    {"NoRuntimeFolder",
     {"DISPLAY=:97", "WAYLAND_DISPLAY=wayland-0"},
     Backend::x11,
     Backend::x11,
     "",
     false},
    {"SwitchToX11",
     {"LIGHTING_BACKEND=x11", "WAYLAND_DISPLAY=wayland-0"},
     Backend::x11,
     Backend::x11,
     ""},
    {"EmptySwitch",
     {"LIGHTING_BACKEND=", "WAYLAND_DISPLAY=wayland-0"},
     Backend::wayland,
     Backend::x11,
     ""},
    {"SwitchToWayland",
     {"LIGHTING_BACKEND=wayland", "DISPLAY=:97", "WAYLAND_DISPLAY=wayland-0"},
     Backend::wayland,
     Backend::wayland,
     ""},
    {"SwitchToWaylandWithNoCompositor",
     {"LIGHTING_BACKEND=wayland", "DISPLAY=:97", "WAYLAND_DISPLAY=gone"},
     Backend::refused,
     Backend::refused,
     "LIGHTING_BACKEND=wayland, but no Wayland compositor answers"},
    {"UnknownSwitch",
     {"LIGHTING_BACKEND=mir", "WAYLAND_DISPLAY=wayland-0"},
     Backend::x11,
     Backend::x11,
     "not \"mir\": using X11"},
};

void PrintTo(const ChoiceCase &c, std::ostream *out) { *out << c.name; }

// A socket file whose compositor has gone: bound, then closed.
bool makeDeadSocket(const std::string &path) {
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // copy() adds no terminator; the zeroed address and the byte held back supply it.
  path.copy(address.sun_path, sizeof address.sun_path - 1);
  const bool bound = bind(listener, reinterpret_cast<sockaddr *>(&address),
                          sizeof address) == 0;
  // Closing does not unlink the file, so a connection is refused rather than finding no such name,
  // which sets DeadSocket apart from NoSuchSocket.
  close(listener);
  return bound;
}

class BackendChoiceTest : public testing::TestWithParam<ChoiceCase> {
 protected:
  static void SetUpTestSuite() {
    runtime_ = new ScratchDirectory;
    const std::string folder = runtime_->path();
    compositor_ =
        new Process({"weston", "--backend=headless-backend.so", "--use-pixman",
                     "--socket=wayland-0", "--idle-time=0", "--no-config"},
                    "", folder + "/weston.log", {"XDG_RUNTIME_DIR=" + folder});
    // Weston needs time to open its socket, so this polls with real connections. The absolute path
    // spares the test from needing XDG_RUNTIME_DIR itself.
    live_ = waitUntil([&] {
      wl_display *display = wl_display_connect((folder + "/wayland-0").c_str());
      if (display != nullptr) wl_display_disconnect(display);
      return display != nullptr;
    });
    dead_ = makeDeadSocket(folder + "/gone");
  }
  static void TearDownTestSuite() {
    // The compositor goes first, as its socket and log lie in the folder.
    delete compositor_;
    delete runtime_;
  }

  // The probe's answer in the case's environment.
  static Finished choose(const ChoiceCase &c, const char *mode) {
    // With -i nothing of the tester's own session, such as its DISPLAY, reaches the probe.
    std::vector<std::string> argv = {"/usr/bin/env", "-i"};
    if (c.withRuntimeFolder)
      argv.push_back("XDG_RUNTIME_DIR=" + runtime_->path().string());
    // env takes NAME=VALUE words as variables only up to the first word without an equals sign, so
    // these must precede the probe's path.
    for (const std::string &entry : c.environment) argv.push_back(entry);
    argv.push_back(BACKEND_CHOICE_PROBE);
    argv.push_back(mode);
    return runToEnd(argv);
  }

  static void expect(const ChoiceCase &c, const char *mode, Backend backend) {
    SCOPED_TRACE(mode);
    const Finished finished = choose(c, mode);
    // A refusal is told by exit status 1 and the message; standard output is not checked.
    if (backend == Backend::refused) {
      EXPECT_EQ(finished.status, 1);
    } else {
      EXPECT_EQ(finished.status, 0) << finished.errors;
      EXPECT_EQ(finished.output,
                backend == Backend::wayland ? "wayland\n" : "x11\n");
    }
    // Searching for an empty string would succeed on any output, so silence needs its own
    // comparison.
    if (c.says.empty())
      EXPECT_EQ(finished.errors, "");
    else
      EXPECT_NE(finished.errors.find(c.says), std::string::npos)
          << finished.errors;
  }

  static inline ScratchDirectory *runtime_ = nullptr;
  static inline Process *compositor_ = nullptr;
  static inline bool live_ = false, dead_ = false;
};

TEST_P(BackendChoiceTest, TakesWaylandOnlyWhenTheSessionNamesALiveOne) {
  ASSERT_TRUE(live_) << "weston did not start: see its log in "
                     << runtime_->path();
  ASSERT_TRUE(dead_);
  const ChoiceCase &c = GetParam();
  expect(c, "wayland-by-default", c.waylandByDefault);
  expect(c, "x11-by-default", c.x11ByDefault);
  expect(c, "program",
         kNativeWaylandByDefault ? c.waylandByDefault : c.x11ByDefault);
}

INSTANTIATE_TEST_SUITE_P(Environments, BackendChoiceTest,
                         testing::ValuesIn(kChoiceCases),
                         [](const testing::TestParamInfo<ChoiceCase> &info) {
                           return info.param.name;
                         });

}  // namespace
