// SPDX-License-Identifier: MIT
// The real program as a native Wayland client on sway, headless, with no
// Xwayland (sway refuses root: it runs as nobody, and the program, as
// root, connects to it): its window as sway lists it, its pixels by grim,
// keys by wtype (a virtual keyboard) and closing by sway's own kill.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "image.h"
#include "process.h"
#include "program_driver.h"
#include "scratch_directory.h"
#include "wait.h"

namespace {

// The same number as in asNobody's setpriv options: the runtime folder must belong to the user
// sway runs as.
constexpr uid_t kNobody = 65534;

// grim's PPM (P6, 8 bits a channel), or nothing.
std::optional<Image> readPpm(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int width = 0, height = 0, maximum = 0;
  in >> magic >> width >> height >> maximum;
  // The >> before it stops right after the maximum, so one whitespace byte still stands before the
  // pixels. Left in, it would shift every channel by one.
  in.get();
  // A file that is missing or cut off in its header fails here too, as the values it did not fill
  // stay empty or 0.
  if (magic != "P6" || maximum != 255 || width <= 0 || height <= 0)
    return std::nullopt;
  Image image;
  image.width = width;
  image.height = height;
  image.pixels.resize(size_t(width) * height);
  for (Rgb &pixel : image.pixels) {
    char rgb[3];
    if (!in.read(rgb, 3)) return std::nullopt;
    // A plain char may be signed: the byte 0xFF read as -1 becomes 255 again through uint8_t.
    pixel = {uint8_t(rgb[0]), uint8_t(rgb[1]), uint8_t(rgb[2])};
  }
  return image;
}

class WaylandSwayTest : public testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path folder = runtime_.path();
    ASSERT_FALSE(folder.empty());
    // Giving the folder away takes root. With mode 0700 sway, as nobody, can still make its
    // sockets there, and root gets in regardless of the mode.
    ASSERT_EQ(chown(folder.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(chmod(folder.c_str(), 0700), 0);
    // The temporary stream closes at the end of this statement, so the config is on disk before
    // sway starts.
    std::ofstream(folder / "config") << "xwayland disable\n";
    sway_ = std::make_unique<Process>(
        asNobody({"sway", "--config", (folder / "config").string()}), "",
        (folder / "sway.log").string(), environment());
    // Both names are needed later: socket_ for the program, ipc_ for swaymsg. Of "wayland-1" and
    // "wayland-1.lock" only the first is a socket to connect to.
    ASSERT_TRUE(waitUntil([&] {
      for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename();
        if (name.starts_with("wayland-") && !name.ends_with(".lock"))
          socket_ = name;
        if (name.starts_with("sway-ipc.")) ipc_ = entry.path();
      }
      return !socket_.empty() && !ipc_.empty();
    })) << "sway did not start: see "
        << folder / "sway.log";
  }

  // Sway's helpers run as it does.
  std::vector<std::string> asNobody(std::vector<std::string> command) const {
    // These five words take places 0 to 4, so begin() + 5 is just behind "env", where its
    // NAME=value entries belong, ahead of the command itself. The entries end up in reverse order,
    // which is harmless as no name comes twice.
    command.insert(command.begin(), {"setpriv", "--reuid=65534",
                                     "--regid=65534", "--clear-groups", "env"});
    for (const std::string &entry : environment())
      command.insert(command.begin() + 5, entry);
    return command;
  }

  std::vector<std::string> environment() const {
    std::vector<std::string> entries = {
        "XDG_RUNTIME_DIR=" + runtime_.path().string(),
        "HOME=" + runtime_.path().string(),
        "WLR_BACKENDS=headless",
        "WLR_LIBINPUT_NO_DEVICES=1",
        "WLR_RENDERER=pixman",
        "WLR_HEADLESS_OUTPUTS=1"};
    // Empty while sway itself is started; the helpers run after SetUp need it to find sway's
    // display.
    if (!socket_.empty()) entries.push_back("WAYLAND_DISPLAY=" + socket_);
    return entries;
  }

  void startProgram() {
    program_ = std::make_unique<Process>(
        std::vector<std::string>{programPath()}, "",
        (runtime_.path() / "program.log").string(),
        std::vector<std::string>{"XDG_RUNTIME_DIR=" + runtime_.path().string(),
                                 "WAYLAND_DISPLAY=" + socket_,
                                 "LIGHTING_BACKEND=wayland"});
  }

  std::string tree() const {
    return runToEnd(asNobody({"swaymsg", "-s", ipc_, "-t", "get_tree"})).output;
  }

  std::optional<Image> screen() const {
    const std::string path = (runtime_.path() / "screen.ppm").string();
    // The path is the same for each grab, so after a failure the file could still hold an earlier
    // picture.
    if (runToEnd(asNobody({"grim", "-t", "ppm", path})).status != 0)
      return std::nullopt;
    return readPpm(path);
  }

  // The grey cube on sway's output.
  bool waitForGreyCube() const {
    return waitUntil([&] {
      const std::optional<Image> image = screen();
      // A failed grab counts as "not yet" and is tried again.
      if (!image) return false;
      const Look look = lookOf(*image);
      return look.grey > 1000 && look.pure == 0;
    });
  }

  bool waitForEnd(int status) {
    std::optional<int> ended;
    // The lambda keeps the last answer in ended; if the time runs out it is still empty and the
    // check below fails.
    waitUntil([&] { return (ended = program_->wait(0ms)).has_value(); });
    EXPECT_EQ(ended, std::optional<int>(status));
    return ended == status;
  }

  // Members are destroyed in reverse order: the program first, then sway, and last the folder both
  // use.
  ScratchDirectory runtime_;
  std::unique_ptr<Process> sway_;
  std::string socket_;
  std::filesystem::path ipc_;
  std::unique_ptr<Process> program_;
};

TEST_F(WaylandSwayTest, ShowsTheLitCubeInAnXdgToplevelNamedForTheDesktop) {
  startProgram();
  ASSERT_TRUE(waitForGreyCube()) << "no grey cube on sway's output";
  const std::string views = tree();
  EXPECT_NE(views.find("\"name\": \"" + kTitle + "\""), std::string::npos)
      << views;
  EXPECT_NE(views.find("\"app_id\": \"io.github.lighting_demo.Lighting\""),
            std::string::npos)
      << views;
  EXPECT_NE(views.find("\"shell\": \"xdg_shell\""), std::string::npos);
  EXPECT_EQ(views.find("\"shell\": \"xwayland\""), std::string::npos);
}

TEST_F(WaylandSwayTest, UpEndsTheProgramWithStatus0) {
  startProgram();
  ASSERT_TRUE(waitForGreyCube());
  // The virtual keyboard's first key can come before the program has its
  // keymap: Up again until it ends.
  waitUntil([&] {
    runToEnd(asNobody({"wtype", "-k", "Up"}));
    return program_->wait(0ms).has_value();
  });
  waitForEnd(0);
}

TEST_F(WaylandSwayTest, ClosingTheWindowEndsTheProgramWithStatus0) {
  startProgram();
  ASSERT_TRUE(waitForGreyCube());
  // Status 0 says only that sway took the command; the program's own end is awaited next.
  ASSERT_EQ(runToEnd(asNobody({"swaymsg", "-s", ipc_, "kill"})).status, 0);
  waitForEnd(0);
}

}  // namespace
