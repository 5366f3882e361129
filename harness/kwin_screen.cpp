// SPDX-License-Identifier: MIT
// kwin's virtual output (wayland_screen.h): its fake input protocol for the
// hand (offered to any client with KWIN_WAYLAND_NO_PERMISSION_CHECKS), and
// its ScreenShot2 D-Bus interface for the pixels, which answers only a
// program a desktop file names (Desktop writes one for the test).
#include <fcntl.h>
#include <gio/gio.h>
#include <gio/gunixfdlist.h>
#include <linux/input-event-codes.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

#include "evdev_keys.h"
#include "fake-input-client.h"
#include "wayland_screen.h"

namespace {

void global(void *data, wl_registry *registry, uint32_t name,
            const char *interface, uint32_t version) {
  if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0)
    *static_cast<org_kde_kwin_fake_input **>(data) =
        static_cast<org_kde_kwin_fake_input *>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface,
                             std::min(version, 4u)));
}

void globalRemoved(void *, wl_registry *, uint32_t) {}

const wl_registry_listener kRegistryListener = {global, globalRemoved};

// The bytes written to the pipe until its other end closes.
std::string readAll(int file) {
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(file, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return bytes;
    bytes.append(buffer, size_t(got));
  }
}

class KwinScreen : public WaylandScreen {
 public:
  KwinScreen(const std::string &socket, const std::string &busAddress,
             int width, int height)
      : width_(width),
        height_(height),
        display_(wl_display_connect(socket.c_str())) {
    if (display_ == nullptr) return;
    wl_registry *registry = wl_display_get_registry(display_);
    wl_registry_add_listener(registry, &kRegistryListener, &input_);
    wl_display_roundtrip(display_);
    if (input_ == nullptr) return;
    org_kde_kwin_fake_input_authenticate(input_, "lighting tests",
                                         "the tests' hand");
    GError *error = nullptr;
    bus_ = g_dbus_connection_new_for_address_sync(
        busAddress.c_str(),
        GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (error != nullptr) g_error_free(error);
    wl_display_roundtrip(display_);
    ready_ = bus_ != nullptr && wl_display_get_error(display_) == 0;
  }
  ~KwinScreen() override {
    if (bus_ != nullptr) g_object_unref(bus_);
    if (display_ != nullptr) wl_display_disconnect(display_);
  }

  bool ready() const { return ready_; }
  int width() const override { return width_; }
  int height() const override { return height_; }

  // CaptureActiveScreen: the pixels come through a pipe, as a QImage's
  // 32-bit words (0xAARRGGBB, in the machine's order), the size and stride
  // in the answer.
  Image grab() const override {
    if (!ready_) return {};
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return {};
    GUnixFDList *files = g_unix_fd_list_new_from_array(&ends[1], 1);
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&options, "{sv}", "native-resolution",
                          g_variant_new_boolean(TRUE));
    // Read while kwin writes: the pipe holds less than a screen.
    std::string bytes;
    std::thread reader([&] { bytes = readAll(ends[0]); });
    GError *error = nullptr;
    GVariant *answer = g_dbus_connection_call_with_unix_fd_list_sync(
        bus_, "org.kde.KWin", "/org/kde/KWin/ScreenShot2",
        "org.kde.KWin.ScreenShot2", "CaptureActiveScreen",
        g_variant_new("(a{sv}h)", &options, 0), G_VARIANT_TYPE("(a{sv})"),
        G_DBUS_CALL_FLAGS_NONE, 5000, files, nullptr, nullptr, &error);
    g_object_unref(files);  // closes our copy of the writing end
    if (error != nullptr) g_error_free(error);
    reader.join();  // kwin closes its copy once written, or refused
    close(ends[0]);
    if (answer == nullptr) return {};
    guint32 width = 0, height = 0, stride = 0;
    GVariant *results = g_variant_get_child_value(answer, 0);
    g_variant_lookup(results, "width", "u", &width);
    g_variant_lookup(results, "height", "u", &height);
    g_variant_lookup(results, "stride", "u", &stride);
    g_variant_unref(results);
    g_variant_unref(answer);
    if (width == 0 || height == 0 || stride < width * 4 ||
        bytes.size() < size_t(stride) * height)
      return {};
    Image image{int(width), int(height),
                std::vector<Rgb>(size_t(width) * height)};
    for (guint32 y = 0; y < height; ++y)
      for (guint32 x = 0; x < width; ++x) {
        uint32_t word = 0;
        std::memcpy(&word, bytes.data() + size_t(y) * stride + x * 4, 4);
        image.pixels[size_t(y) * width + x] = {int((word >> 16) & 0xFF),
                                               int((word >> 8) & 0xFF),
                                               int(word & 0xFF)};
      }
    return image;
  }

  void movePointer(int x, int y) override {
    if (!ready_) return;
    org_kde_kwin_fake_input_pointer_motion_absolute(
        input_, wl_fixed_from_int(x), wl_fixed_from_int(y));
    wl_display_roundtrip(display_);
  }
  void pressButton(int x, int y) override { button(x, y, true); }
  void releaseButton(int x, int y) override { button(x, y, false); }

  bool tap(int x, int y) override {
    if (!ready_) return false;
    org_kde_kwin_fake_input_touch_down(input_, 0, wl_fixed_from_int(x),
                                       wl_fixed_from_int(y));
    org_kde_kwin_fake_input_touch_frame(input_);
    org_kde_kwin_fake_input_touch_up(input_, 0);
    org_kde_kwin_fake_input_touch_frame(input_);
    wl_display_roundtrip(display_);
    return true;
  }

  void pressKey(const std::string &keysym) override {
    const int key = evdevCodeOf(keysym);
    if (!ready_ || key < 0) return;
    for (const uint32_t state : {1u, 0u})
      org_kde_kwin_fake_input_keyboard_key(input_, uint32_t(key), state);
    wl_display_roundtrip(display_);
  }

 private:
  void button(int x, int y, bool down) {
    movePointer(x, y);
    if (!ready_) return;
    org_kde_kwin_fake_input_button(input_, BTN_LEFT, down ? 1 : 0);
    wl_display_roundtrip(display_);
  }

  int width_, height_;
  wl_display *display_;
  org_kde_kwin_fake_input *input_ = nullptr;
  GDBusConnection *bus_ = nullptr;
  bool ready_ = false;
};

}  // namespace

std::unique_ptr<WaylandScreen> kwinScreen(const std::string &socket,
                                          const std::string &busAddress,
                                          int width, int height) {
  auto screen = std::make_unique<KwinScreen>(socket, busAddress, width, height);
  if (!screen->ready()) return nullptr;
  return screen;
}
