// SPDX-License-Identifier: MIT
// The Wayland registry of the toolkit's windows, in a runtime folder of the
// test's own: the lookups the X11 layer and Windows answer alike
// (window_lookup_cases.h) answered by it too, the hand-over of a later
// start's token through a window's socket, and entries it must not
// believe (a process that has gone, a file it did not write, a folder
// others may enter). Registered windows are the test process's own, or a
// child's where a window's process must end.
#include "platform/wayland/window_registry.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "platform/wayland/registry.h"
#include "platform/wayland/registry_lookup.h"
#include "platform/window_class.h"
#include "scratch_directory.h"
#include "window_lookup_cases.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr char kSocketName[] = "wayland-test";
const std::string kTitle = "15 - Lighting";

// A runtime folder of the test's own and a compositor's socket name in it
// (no compositor needed: the registry is keyed by the name alone).
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(runtime_.path().empty());
    // A file in the socket's place, so that its spellings resolve to it.
    std::ofstream(runtime_.path() / kSocketName).put('\n');
    setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1);
    setenv("WAYLAND_DISPLAY", kSocketName, 1);
    unsetenv("XDG_ACTIVATION_TOKEN");
    unsetenv("DESKTOP_STARTUP_ID");
  }
  void TearDown() override {
    for (int listening : listening_) close(listening);
  }

  int registered(const std::string &title,
                 const std::string &windowClass = kToolkitWindowClass) {
    const int listening =
        registerToolkitWindow(windowClass.c_str(), title.c_str());
    if (listening >= 0) listening_.push_back(listening);
    return listening;
  }

  fs::path folder() const {
    return *registryFolder(runtime_.path() / kSocketName, false);
  }

  // SetForegroundWindow's request, in a thread of its own, taken by
  // whichever of the windows it reaches: that window's place among them,
  // and the token it got; -1 when none is asked within the deadline.
  struct Reached {
    int window = -1;
    std::string token;
    BOOL answer = FALSE;
  };
  Reached bringForward(HWND handle, const std::vector<int> &windows) {
    auto asking = std::async(std::launch::async, [handle] {
      return bringRegisteredWindowForward(handle);
    });
    Reached reached;
    std::vector<pollfd> readable;
    for (int listening : windows) readable.push_back({listening, POLLIN, 0});
    if (poll(readable.data(), readable.size(), 5000) > 0)
      for (size_t i = 0; i < readable.size(); ++i)
        if (readable[i].revents & POLLIN) {
          std::optional<ForegroundRequest> request =
              acceptForegroundRequest(windows[i]);
          if (!request) break;
          reached.window = int(i);
          reached.token = request->token;
          finishForegroundRequest(*request);
          break;
        }
    reached.answer = asking.get();
    return reached;
  }

  ScratchDirectory runtime_;
  std::vector<int> listening_;
};

class RegistryLookupTest : public RegistryTest,
                           public ::testing::WithParamInterface<Lookup> {};

// Each case's windows registered one after the other, so each is the most
// recently active so far, as each is made on top of those before on X11
// (a hidden window is found all the same, as on Windows); the one found is
// the one a request to come forward reaches.
TEST_P(RegistryLookupTest, FindsTheWindowWindowsFinds) {
  std::vector<int> windows;
  for (const CaseWindow &w : GetParam().windows) {
    windows.push_back(registered(w.title, w.className));
    ASSERT_GE(windows.back(), 0) << "could not register " << w.title;
  }
  const HWND found =
      findRegisteredWindow(GetParam().className, GetParam().title);
  if (GetParam().found < 0) {
    EXPECT_EQ(found, nullptr);
    return;
  }
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(found) & 1, 0u);
  const Reached reached = bringForward(found, windows);
  EXPECT_EQ(reached.window, GetParam().found);
  EXPECT_TRUE(reached.answer);
}

INSTANTIATE_TEST_SUITE_P(Cases, RegistryLookupTest,
                         ::testing::ValuesIn(lookups()),
                         [](const auto &info) { return info.param.name; });

// A toolkit window in a process of its own, which can be made active,
// stopped, killed or ended, and which says what request it was given.
class WindowProcess {
 public:
  explicit WindowProcess(const std::string &title) {
    int commands[2], replies[2];
    if (pipe2(commands, O_CLOEXEC) != 0 || pipe2(replies, O_CLOEXEC) != 0)
      return;
    pid_ = fork();
    if (pid_ == 0) {
      close(commands[1]);
      close(replies[0]);
      serve(title, commands[0], replies[1]);
    }
    close(commands[0]);
    close(replies[1]);
    commands_ = commands[1];
    replies_ = replies[0];
    registered_ = reply() == "registered";
  }
  ~WindowProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(commands_);
    close(replies_);
  }

  bool registered() const { return registered_; }
  pid_t pid() const { return pid_; }
  // Its window became active; once it has said so.
  bool activate() { return command('a') && reply() == "active"; }
  // It ends by exit(), as the program does.
  void exit() {
    command('x');
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  void killNow() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  // The token of the request it was given, once it has answered it.
  std::optional<std::string> request() {
    const std::string line = reply();
    if (!line.starts_with("token ")) return std::nullopt;
    return line.substr(6);
  }

 private:
  [[noreturn]] static void serve(const std::string &title, int commands,
                                 int replies) {
    const auto say = [&](const std::string &line) {
      const std::string text = line + "\n";
      (void)!write(replies, text.data(), text.size());
    };
    const int listening =
        registerToolkitWindow(kToolkitWindowClass, title.c_str());
    say(listening >= 0 ? "registered" : "not registered");
    for (;;) {
      pollfd ready[] = {{commands, POLLIN, 0}, {listening, POLLIN, 0}};
      if (poll(ready, listening >= 0 ? 2 : 1, -1) < 0) continue;
      if (ready[0].revents) {
        char c = 0;
        if (read(commands, &c, 1) != 1) _exit(0);
        if (c == 'x') std::exit(0);
        noteToolkitWindowActive();
        say("active");
      }
      if (listening >= 0 && (ready[1].revents & POLLIN))
        if (auto request = acceptForegroundRequest(listening)) {
          say("token " + request->token);
          finishForegroundRequest(*request);
        }
    }
  }
  bool command(char c) const { return write(commands_, &c, 1) == 1; }
  // One line from it, within a deadline.
  std::string reply() const {
    std::string line;
    for (;;) {
      pollfd readable{replies_, POLLIN, 0};
      char c = 0;
      if (poll(&readable, 1, 5000) <= 0 || read(replies_, &c, 1) != 1)
        return line;
      if (c == '\n') return line;
      line += c;
    }
  }

  pid_t pid_ = -1;
  int commands_ = -1, replies_ = -1;
  bool registered_ = false;
};

TEST_F(RegistryTest, TheMostRecentlyActiveWindowIsFoundFirst) {
  WindowProcess first("first"), second("second");
  ASSERT_TRUE(first.registered() && second.registered());
  HWND found = findRegisteredWindow(kToolkitWindowClassW, nullptr);
  EXPECT_EQ(found, findRegisteredWindow(kToolkitWindowClassW, u"second"));
  ASSERT_TRUE(first.activate());
  found = findRegisteredWindow(kToolkitWindowClassW, nullptr);
  EXPECT_EQ(found, findRegisteredWindow(kToolkitWindowClassW, u"first"));
  ASSERT_TRUE(second.activate());
  EXPECT_EQ(findRegisteredWindow(kToolkitWindowClassW, nullptr),
            findRegisteredWindow(kToolkitWindowClassW, u"second"));
}

// A window whose process has ended is not found, and its entry and socket
// go: a process that ends by exit(), as the program does, removes its own;
// those of one killed on the spot are removed by the lookup that comes
// across them. A live window below it is found in its place.
struct Ending {
  const char *name;
  friend void PrintTo(const Ending &e, std::ostream *out) { *out << e.name; }
  void (WindowProcess::*end)();
  bool removesItsOwn;
};

class ProcessEndTest : public RegistryTest,
                       public ::testing::WithParamInterface<Ending> {
 protected:
  // The files of that process's windows in the registry's folder.
  std::vector<fs::path> filesOf(pid_t process) const {
    std::vector<fs::path> files;
    for (const auto &file : fs::directory_iterator(folder()))
      if (file.path().filename().string().starts_with(std::to_string(process) +
                                                      "-"))
        files.push_back(file.path());
    return files;
  }
};

TEST_P(ProcessEndTest, TheWindowOfAProcessThatEndedIsNotFound) {
  WindowProcess below("below"), ended("ended");
  ASSERT_TRUE(below.registered() && ended.registered());
  const HWND endedHandle = findRegisteredWindow(kToolkitWindowClassW, nullptr);
  ASSERT_EQ(endedHandle, findRegisteredWindow(kToolkitWindowClassW, u"ended"));
  const pid_t process = ended.pid();
  ASSERT_FALSE(filesOf(process).empty());
  (ended.*GetParam().end)();
  if (GetParam().removesItsOwn) {
    EXPECT_EQ(filesOf(process), std::vector<fs::path>{});
  }
  EXPECT_EQ(findRegisteredWindow(kToolkitWindowClassW, u"ended"), nullptr);
  EXPECT_EQ(findRegisteredWindow(kToolkitWindowClassW, nullptr),
            findRegisteredWindow(kToolkitWindowClassW, u"below"));
  EXPECT_FALSE(bringRegisteredWindowForward(endedHandle));
  EXPECT_EQ(filesOf(process), std::vector<fs::path>{});
}

INSTANTIATE_TEST_SUITE_P(
    Endings, ProcessEndTest,
    ::testing::Values(Ending{"Killed", &WindowProcess::killNow, false},
                      Ending{"Exited", &WindowProcess::exit, true}),
    [](const auto &info) { return info.param.name; });

// A first instance that is stopped does not hold the later start for
// longer than its patience: it gives up and ends.
TEST_F(RegistryTest, AStoppedWindowDoesNotHoldTheLaterStart) {
  WindowProcess stopped("stopped");
  ASSERT_TRUE(stopped.registered());
  const HWND found = findRegisteredWindow(kToolkitWindowClassW, nullptr);
  ASSERT_NE(found, nullptr);
  kill(stopped.pid(), SIGSTOP);
  auto asking = std::async(std::launch::async, [found] {
    return bringRegisteredWindowForward(found);
  });
  const auto status = asking.wait_for(kForegroundAnswerPatience * 4);
  kill(stopped.pid(), SIGCONT);
  ASSERT_EQ(status, std::future_status::ready) << "still waiting";
  EXPECT_FALSE(asking.get());
}

const std::string kLongToken(5000, 't');

// The later start's activation token, as its launcher gave it: the
// window's process gets it whole, or none.
struct Launch {
  const char *name;
  friend void PrintTo(const Launch &l, std::ostream *out) { *out << l.name; }
  const char *activationToken, *startupId;  // null: unset
  std::string token;                        // what the window gets
};

class TokenTest : public RegistryTest,
                  public ::testing::WithParamInterface<Launch> {};

TEST_P(TokenTest, TheWindowGetsTheLaterStartsToken) {
  WindowProcess window("window");
  ASSERT_TRUE(window.registered());
  for (auto [name, value] :
       {std::pair{"XDG_ACTIVATION_TOKEN", GetParam().activationToken},
        {"DESKTOP_STARTUP_ID", GetParam().startupId}})
    if (value) setenv(name, value, 1);
  const HWND found = findRegisteredWindow(kToolkitWindowClassW, nullptr);
  ASSERT_NE(found, nullptr);
  EXPECT_TRUE(bringRegisteredWindowForward(found));
  EXPECT_EQ(window.request(), GetParam().token);
}

INSTANTIATE_TEST_SUITE_P(
    Launches, TokenTest,
    ::testing::Values(
        Launch{"ActivationToken", "kwin-1234", nullptr, "kwin-1234"},
        Launch{"StartupId", nullptr, "launcher-5_TIME42", "launcher-5_TIME42"},
        Launch{"BothTheActivationTokenFirst", "wlroots-7", "x-9", "wlroots-7"},
        Launch{"AnEmptyTokenIsNone", "", "x-9", "x-9"},
        Launch{"None", nullptr, nullptr, ""},
        Launch{"NoTokenSplitsALine", "a\nb", nullptr, ""},
        Launch{"NoTokenHasSpaces", "a b", nullptr, ""},
        Launch{"TooLong", kLongToken.c_str(), nullptr, ""}),
    [](const auto &info) { return info.param.name; });

// Files in the registry's folder that are not entries the registry wrote
// for a running window of the user's on this compositor: each is passed
// over (none found, none waited on), and the real window is found.
struct Forgery {
  const char *name;
  friend void PrintTo(const Forgery &f, std::ostream *out) { *out << f.name; }
  bool believed;  // the one well-formed entry, which shows the others
                  // would be found if they were believed
  // Puts it in the folder; false where this machine cannot.
  bool (*forge)(const fs::path &folder, const std::string &compositor);
};

// An entry as the registry writes it, of this process (which runs), a
// window it never registered, more recently active than any.
std::string entryText(const std::string &compositor, pid_t process,
                      unsigned serial, unsigned long long started,
                      const std::string &title = "forged") {
  return "lighting-window 1\ncompositor " + compositor + "\nprocess " +
         std::to_string(process) + " " + std::to_string(serial) + " " +
         std::to_string(started) + "\nactive " +
         std::to_string(activityNow() + 1000000000ull) +
         "\nclass GLUT|ES\ntitle " + title;
}
std::string ownEntry(const std::string &compositor, unsigned serial) {
  return entryText(compositor, getpid(), serial, startTimeOf(getpid()));
}
fs::path named(const fs::path &folder, unsigned serial) {
  return folder /
         (std::to_string(getpid()) + "-" + std::to_string(serial) + ".window");
}
bool put(const fs::path &file, const std::string &text) {
  std::ofstream out(file);
  return bool(out << text);
}

const Forgery kForgeries[] = {
    {"AWellFormedEntry", true,
     [](const fs::path &folder, const std::string &compositor) {
       return put(named(folder, 900), ownEntry(compositor, 900));
     }},
    {"NotAnEntry", false,
     [](const fs::path &folder, const std::string &) {
       return put(named(folder, 901), "GLUT|ES forged\n");
     }},
    {"NoTitle", false,
     [](const fs::path &folder, const std::string &compositor) {
       std::string text = ownEntry(compositor, 902);
       return put(named(folder, 902), text.substr(0, text.rfind('\n') + 1));
     }},
    {"AnotherCompositor", false,
     [](const fs::path &folder, const std::string &) {
       return put(named(folder, 903), ownEntry("/run/elsewhere", 903));
     }},
    {"NameAndEntryDisagree", false,
     [](const fs::path &folder, const std::string &compositor) {
       return put(named(folder, 904), ownEntry(compositor, 905));
     }},
    {"AnotherProcessWithItsId", false,
     [](const fs::path &folder, const std::string &compositor) {
       return put(named(folder, 906), entryText(compositor, getpid(), 906, 1));
     }},
    {"NumbersTooLarge", false,
     [](const fs::path &folder, const std::string &compositor) {
       std::string text = ownEntry(compositor, 907);
       text.replace(text.find("active ") + 7, 0, "99999999999999999999");
       return put(named(folder, 907), text);
     }},
    {"TooLarge", false,
     [](const fs::path &folder, const std::string &compositor) {
       return put(named(folder, 908),
                  entryText(compositor, getpid(), 908, startTimeOf(getpid()),
                            "forged" + std::string(100000, ' ')));
     }},
    {"ASymbolicLink", false,
     [](const fs::path &folder, const std::string &compositor) {
       const fs::path outside = folder.parent_path() / "outside";
       std::error_code error;
       fs::create_symlink(outside, named(folder, 909), error);
       return !error && put(outside, ownEntry(compositor, 909));
     }},
    {"AFifo", false,
     [](const fs::path &folder, const std::string &) {
       return mkfifo(named(folder, 910).c_str(), 0600) == 0;
     }},
    {"AFolder", false,
     [](const fs::path &folder, const std::string &) {
       return mkdir(named(folder, 911).c_str(), 0700) == 0;
     }},
    {"AnotherUsersFile", false,
     [](const fs::path &folder, const std::string &compositor) {
       return put(named(folder, 912), ownEntry(compositor, 912)) &&
              chown(named(folder, 912).c_str(), 65534, 65534) == 0;
     }},
};

class ForgeryTest : public RegistryTest,
                    public ::testing::WithParamInterface<Forgery> {};

TEST_P(ForgeryTest, IsNotBelieved) {
  const int window = registered(kTitle);
  ASSERT_GE(window, 0);
  const std::string compositor = runtime_.path() / kSocketName;
  if (!GetParam().forge(folder(), compositor))
    GTEST_SKIP() << "cannot be made here (another user's file needs root)";
  const HWND forged = findRegisteredWindow(kToolkitWindowClassW, u"forged");
  EXPECT_EQ(forged != nullptr, GetParam().believed);
  if (GetParam().believed) return;
  const HWND found = findRegisteredWindow(kToolkitWindowClassW, nullptr);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(bringForward(found, {window}).window, 0);
}

INSTANTIATE_TEST_SUITE_P(Forgeries, ForgeryTest,
                         ::testing::ValuesIn(kForgeries),
                         [](const auto &info) { return info.param.name; });

// A registry folder that others may enter or that is not the user's own
// is not used: its windows are not found, and none registers there.
struct Unsafe {
  const char *name;
  friend void PrintTo(const Unsafe &u, std::ostream *out) { *out << u.name; }
  bool (*spoil)(const fs::path &folder);  // false where it cannot be made
};

const Unsafe kUnsafeFolders[] = {
    {"OpenToOthers",
     [](const fs::path &folder) { return chmod(folder.c_str(), 0755) == 0; }},
    {"ASymbolicLinkToAPrivateFolder",
     [](const fs::path &folder) {
       const fs::path moved = folder.string() + "-moved";
       std::error_code error;
       fs::rename(folder, moved, error);
       if (!error) fs::create_symlink(moved, folder, error);
       return !error;
     }},
    {"AnotherUsers",
     [](const fs::path &folder) {
       return chown(folder.c_str(), 65534, 65534) == 0;
     }},
};

class UnsafeFolderTest : public RegistryTest,
                         public ::testing::WithParamInterface<Unsafe> {};

TEST_P(UnsafeFolderTest, IsNotUsed) {
  ASSERT_GE(registered(kTitle), 0);
  ASSERT_NE(findRegisteredWindow(kToolkitWindowClassW, nullptr), nullptr);
  if (!GetParam().spoil(folder()))
    GTEST_SKIP() << "cannot be made here (another user's folder needs root)";
  EXPECT_EQ(findRegisteredWindow(kToolkitWindowClassW, nullptr), nullptr);
  EXPECT_EQ(registerToolkitWindow(kToolkitWindowClass, kTitle.c_str()), -1);
}

INSTANTIATE_TEST_SUITE_P(Folders, UnsafeFolderTest,
                         ::testing::ValuesIn(kUnsafeFolders),
                         [](const auto &info) { return info.param.name; });

// The registry is the compositor's socket's, however WAYLAND_DISPLAY
// names it; another socket's, or none, is another registry.
struct Spelling {
  const char *name;
  friend void PrintTo(const Spelling &s, std::ostream *out) { *out << s.name; }
  std::string lookedUpWith;  // relative names in the runtime folder; empty:
                             // unset
  bool found;
};

class SocketSpellingTest : public RegistryTest,
                           public ::testing::WithParamInterface<Spelling> {};

TEST_P(SocketSpellingTest, NamesOneRegistryPerSocket) {
  ASSERT_GE(registered(kTitle), 0);
  std::string name = GetParam().lookedUpWith;
  if (name.starts_with("<runtime>"))
    name.replace(0, 9, runtime_.path().string());
  if (name.empty())
    unsetenv("WAYLAND_DISPLAY");
  else
    setenv("WAYLAND_DISPLAY", name.c_str(), 1);
  EXPECT_EQ(findRegisteredWindow(kToolkitWindowClassW, nullptr) != nullptr,
            GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(
    Spellings, SocketSpellingTest,
    ::testing::Values(Spelling{"TheSameName", "wayland-test", true},
                      Spelling{"ItsPath", "<runtime>/wayland-test", true},
                      Spelling{"ItsPathSpeltOtherwise",
                               "<runtime>//./wayland-test", true},
                      Spelling{"AnotherSocket", "wayland-other", false},
                      Spelling{"None", "", false}),
    [](const auto &info) { return info.param.name; });

}  // namespace
