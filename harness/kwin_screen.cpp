// SPDX-License-Identifier: MIT
// kwin's output in a window of the Xvfb (wayland_screen.h): its fake input
// protocol for the hand (offered to any client with
// KWIN_WAYLAND_NO_PERMISSION_CHECKS), the Xvfb's pixels for the eyes.
#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "evdev_keys.h"
#include "fake-input-client.h"
#include "wayland_screen.h"

namespace {

// Sends pointer, button, touch and key events to kwin over a Wayland connection, and leaves pixels
// and size to another screen, eyes_. The registry callback stores the bound input object through
// its data pointer, which is the address of input_, while the constructor waits in a roundtrip.
// Only a screen whose whole setup succeeded is ready, and kwinScreen returns null for one that is
// not. Input ends in a roundtrip, so that kwin has taken the requests before the caller goes on.
void global(void *data, wl_registry *registry, uint32_t name,
            const char *interface, uint32_t version) {
  // Binds the lower of the offered version and 4: an offer of 5 gives 4, an offer of 2 gives 2.
  if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0)
    *static_cast<org_kde_kwin_fake_input **>(data) =
        static_cast<org_kde_kwin_fake_input *>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface,
                             std::min(version, 4u)));
}

void globalRemoved(void *, wl_registry *, uint32_t) {}

const wl_registry_listener kRegistryListener = {global, globalRemoved};

class KwinScreen : public WaylandScreen {
 public:
  KwinScreen(const std::string &socket, std::unique_ptr<WaylandScreen> eyes,
             double scale)
      : eyes_(std::move(eyes)),
        scale_(scale),
        display_(wl_display_connect(socket.c_str())) {
    if (display_ == nullptr) return;
    wl_registry *registry = wl_display_get_registry(display_);
    wl_registry_add_listener(registry, &kRegistryListener, &input_);
    // The globals are announced during this roundtrip; input_ is still null after it if kwin
    // offers no fake input.
    wl_display_roundtrip(display_);
    if (input_ == nullptr) return;
    org_kde_kwin_fake_input_authenticate(input_, "lighting tests",
                                         "the tests' hand");
    wl_display_roundtrip(display_);
    // A protocol error from the authentication is known only after the second roundtrip. eyes_
    // must exist too, as width and height use it unchecked.
    ready_ = eyes_ != nullptr && wl_display_get_error(display_) == 0;
  }
  ~KwinScreen() override {
    if (display_ != nullptr) wl_display_disconnect(display_);
  }

  bool ready() const { return ready_; }
  int width() const override { return eyes_->width(); }
  int height() const override { return eyes_->height(); }

  Image grab() const override { return ready_ ? eyes_->grab() : Image{}; }

  void movePointer(int x, int y) override {
    if (!ready_) return;
    org_kde_kwin_fake_input_pointer_motion_absolute(input_, logical(x),
                                                    logical(y));
    wl_display_roundtrip(display_);
  }
  void pressButton(int x, int y) override { button(x, y, true); }
  void releaseButton(int x, int y) override { button(x, y, false); }

  bool tap(int x, int y) override {
    if (!ready_) return false;
    // Down and up each get a frame of their own, so that they arrive as two separate touch changes
    // of the one touch point, 0.
    org_kde_kwin_fake_input_touch_down(input_, 0, logical(x), logical(y));
    org_kde_kwin_fake_input_touch_frame(input_);
    org_kde_kwin_fake_input_touch_up(input_, 0);
    org_kde_kwin_fake_input_touch_frame(input_);
    wl_display_roundtrip(display_);
    return true;
  }

  void pressKey(const std::string &keysym) override {
    const int key = evdevCodeOf(keysym);
    // A keysym without a key gives -1, which the cast below would turn into a huge key code.
    if (!ready_ || key < 0) return;
    for (const uint32_t state : {1u, 0u})
      org_kde_kwin_fake_input_keyboard_key(input_, uint32_t(key), state);
    wl_display_roundtrip(display_);
  }

 private:
  // A device pixel of the output in kwin's logical units.
  wl_fixed_t logical(int pixel) const {
    // At scale 1.5, pixel 300 becomes 200. Pixel 100 becomes about 66.67, whose fraction the
    // fixed-point type keeps to 1/256.
    return wl_fixed_from_double(pixel / scale_);
  }

  void button(int x, int y, bool down) {
    // The button request carries no position, so the pointer has to be there first.
    movePointer(x, y);
    if (!ready_) return;
    org_kde_kwin_fake_input_button(input_, BTN_LEFT, down ? 1 : 0);
    wl_display_roundtrip(display_);
  }

  std::unique_ptr<WaylandScreen> eyes_;
  double scale_;
  wl_display *display_;
  org_kde_kwin_fake_input *input_ = nullptr;
  bool ready_ = false;
};

}  // namespace

std::unique_ptr<WaylandScreen> kwinScreen(const std::string &socket,
                                          std::unique_ptr<WaylandScreen> eyes,
                                          double scale) {
  auto screen = std::make_unique<KwinScreen>(socket, std::move(eyes), scale);
  if (!screen->ready()) return nullptr;
  return screen;
}
