// SPDX-License-Identifier: MIT
// sway's headless output (wayland_screen.h): its seat has no pointer or
// keyboard of its own, and swaymsg's cursor commands reach no client, so
// a client of the harness's own gives it a virtual pointer and keyboard;
// grim reads the output's pixels.
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstring>
#include <sstream>

#include "evdev_keys.h"
#include "process.h"
#include "virtual-keyboard-unstable-v1-client.h"
#include "wayland_screen.h"
#include "wlr-virtual-pointer-unstable-v1-client.h"

namespace {

// Works sway's headless output over one Wayland connection. The registry callbacks fill this
// struct during the constructor's first roundtrip, the constructor makes a virtual pointer and
// keyboard from what they found, and the input methods then send requests on those two and wait
// for the compositor to answer. Pixels take another way: a grab runs grim as a process of its own
// and parses the PPM it writes. The factory at the end gives a screen out only when the whole
// setup went through.
struct Globals {
  wl_seat *seat = nullptr;
  zwlr_virtual_pointer_manager_v1 *pointers = nullptr;
  zwp_virtual_keyboard_manager_v1 *keyboards = nullptr;
};

// Runs inside wl_display_roundtrip for the globals the compositor announces. The first seat is
// kept; a further one matches no branch. What is not announced stays null, which the constructor
// checks.
void global(void *data, wl_registry *registry, uint32_t name,
            const char *interface, uint32_t) {
  auto *globals = static_cast<Globals *>(data);
  if (std::strcmp(interface, wl_seat_interface.name) == 0 && !globals->seat)
    globals->seat = static_cast<wl_seat *>(
        wl_registry_bind(registry, name, &wl_seat_interface, 1));
  else if (std::strcmp(interface,
                       zwlr_virtual_pointer_manager_v1_interface.name) == 0)
    globals->pointers =
        static_cast<zwlr_virtual_pointer_manager_v1 *>(wl_registry_bind(
            registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
  else if (std::strcmp(interface,
                       zwp_virtual_keyboard_manager_v1_interface.name) == 0)
    globals->keyboards =
        static_cast<zwp_virtual_keyboard_manager_v1 *>(wl_registry_bind(
            registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
}

// libwayland calls the listener's entry when such an event comes, so the slot needs a function
// even though nothing is done.
void globalRemoved(void *, wl_registry *, uint32_t) {}

const wl_registry_listener kRegistryListener = {global, globalRemoved};

// A binary PPM (P6, 8 bits a channel), as grim writes it.
Image fromPpm(const std::string &bytes) {
  std::istringstream in(bytes);
  std::string magic;
  int width = 0, height = 0, largest = 0;
  // A failed read, another format, a depth other than 255 or an empty size all give the empty
  // image that grab() also gives when grim fails.
  if (!(in >> magic >> width >> height >> largest) || magic != "P6" ||
      largest != 255 || width <= 0 || height <= 0)
    return {};
  in.get();  // the one white space before the pixels
  // For a 4 x 2 image with the header "P6\n4 2\n255\n" this is 11, so at least 11 + 4 * 2 * 3 = 35
  // bytes are needed.
  const size_t start = size_t(in.tellg());
  if (bytes.size() < start + size_t(width) * height * 3) return {};
  Image image{width, height, std::vector<Rgb>(size_t(width) * height)};
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    const auto *p =
        reinterpret_cast<const unsigned char *>(bytes.data() + start + i * 3);
    image.pixels[i] = {p[0], p[1], p[2]};
  }
  return image;
}

class SwayScreen : public WaylandScreen {
 public:
  SwayScreen(const std::string &socket, const std::string &runtimeFolder,
             int width, int height)
      : socket_(socket),
        runtime_(runtimeFolder),
        width_(width),
        height_(height),
        display_(wl_display_connect(socket.c_str())) {
    if (display_ == nullptr) return;
    wl_registry *registry = wl_display_get_registry(display_);
    wl_registry_add_listener(registry, &kRegistryListener, &globals_);
    // The compositor answers the roundtrip after it has announced its globals, so globals_ is
    // filled once this returns.
    wl_display_roundtrip(display_);
    if (globals_.seat == nullptr || globals_.pointers == nullptr ||
        globals_.keyboards == nullptr)
      return;
    pointer_ = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(
        globals_.pointers, globals_.seat);
    keyboard_ = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(
        globals_.keyboards, globals_.seat);
    // The keymap has to go first: the protocol makes a key sent without one an error, which ends
    // the connection.
    if (!giveKeymap()) return;
    // A refused request comes back as a protocol error, and this second roundtrip brings it in
    // before ready_ is decided.
    wl_display_roundtrip(display_);
    ready_ = wl_display_get_error(display_) == 0;
  }
  ~SwayScreen() override {
    if (display_ != nullptr) wl_display_disconnect(display_);
  }

  bool ready() const { return ready_; }
  int width() const override { return width_; }
  int height() const override { return height_; }

  Image grab() const override {
    // grim connects as any client: to the socket, with the runtime folder.
    const Finished shot =
        runToEnd({"env", "WAYLAND_DISPLAY=" + socket_,
                  "XDG_RUNTIME_DIR=" + runtime_, "grim", "-t", "ppm", "-"});
    return shot.status == 0 ? fromPpm(shot.output) : Image{};
  }

  void movePointer(int x, int y) override {
    if (!ready_) return;
    // The point is given as a fraction of the extents: x = 640 with a width of 1280 is the middle.
    // The casts need coordinates that are not negative.
    zwlr_virtual_pointer_v1_motion_absolute(pointer_, now(), uint32_t(x),
                                            uint32_t(y), uint32_t(width_),
                                            uint32_t(height_));
    // The frame closes the group of pointer events, which the compositor may hold back until then.
    zwlr_virtual_pointer_v1_frame(pointer_);
    wl_display_roundtrip(display_);
  }
  void pressButton(int x, int y) override { button(x, y, true); }
  void releaseButton(int x, int y) override { button(x, y, false); }

  void pressKey(const std::string &keysym) override {
    const int key = evdevCodeOf(keysym);
    if (!ready_ || key < 0) return;
    for (const auto state :
         {WL_KEYBOARD_KEY_STATE_PRESSED, WL_KEYBOARD_KEY_STATE_RELEASED})
      zwp_virtual_keyboard_v1_key(keyboard_, now(), uint32_t(key), state);
    wl_display_roundtrip(display_);
  }

 private:
  // Milliseconds from an arbitrary start, as Wayland's input events carry them: 12 s and 345678901
  // ns give 12345. The 32 bits wrap after about 49.7 days.
  static uint32_t now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return uint32_t(t.tv_sec * 1000 + t.tv_nsec / 1000000);
  }

  void button(int x, int y, bool down) {
    movePointer(x, y);
    if (!ready_) return;
    zwlr_virtual_pointer_v1_button(pointer_, now(), BTN_LEFT,
                                   down ? WL_POINTER_BUTTON_STATE_PRESSED
                                        : WL_POINTER_BUTTON_STATE_RELEASED);
    zwlr_virtual_pointer_v1_frame(pointer_);
    wl_display_roundtrip(display_);
  }

  // The default keymap (evdev_keys.h), handed over in a file.
  bool giveKeymap() {
    char *text = defaultKeymapText();
    if (text == nullptr) return false;
    // The terminating zero is counted and written too, as the receiver maps the file and reads it
    // as a string.
    const size_t size = std::strlen(text) + 1;
    const int file = memfd_create("keymap", MFD_CLOEXEC);
    const bool written = file >= 0 && write(file, text, size) == ssize_t(size);
    std::free(text);
    if (written)
      zwp_virtual_keyboard_v1_keymap(
          keyboard_, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, file, uint32_t(size));
    // libwayland duplicates the descriptor as it queues the request, so this one can be closed
    // before anything is sent.
    if (file >= 0) close(file);
    return written;
  }

  std::string socket_, runtime_;
  int width_, height_;
  wl_display *display_;
  Globals globals_;
  zwlr_virtual_pointer_v1 *pointer_ = nullptr;
  zwp_virtual_keyboard_v1 *keyboard_ = nullptr;
  bool ready_ = false;
};

}  // namespace

std::unique_ptr<WaylandScreen> swayScreen(const std::string &socket,
                                          const std::string &runtimeFolder,
                                          int width, int height) {
  auto screen =
      std::make_unique<SwayScreen>(socket, runtimeFolder, width, height);
  if (!screen->ready()) return nullptr;
  return screen;
}
