// SPDX-License-Identifier: MIT
// The output of a compositor nested in kwin's, its window over the whole
// of kwin's output (wayland_screen.h).
#include <wayland-client.h>

#include <memory>
#include <string>
#include <utility>

#include "wayland_screen.h"

namespace {

void capabilities(void *data, wl_seat *, uint32_t capabilities) {
  *static_cast<uint32_t *>(data) = capabilities;
}
void name(void *, wl_seat *, const char *) {}
const wl_seat_listener kSeatListener = {capabilities, name};

void global(void *data, wl_registry *registry, uint32_t name,
            const char *interface, uint32_t) {
  auto **seat = static_cast<wl_seat **>(data);
  if (*seat == nullptr && std::string(interface) == wl_seat_interface.name)
    *seat = static_cast<wl_seat *>(
        wl_registry_bind(registry, name, &wl_seat_interface, 1));
}
void globalRemoved(void *, wl_registry *, uint32_t) {}
const wl_registry_listener kRegistryListener = {global, globalRemoved};

class NestedScreen : public WaylandScreen {
 public:
  NestedScreen(const std::string &socket, std::unique_ptr<WaylandScreen> kwin)
      : kwin_(std::move(kwin)), display_(wl_display_connect(socket.c_str())) {
    if (display_ == nullptr) return;
    wl_registry_add_listener(wl_display_get_registry(display_),
                             &kRegistryListener, &seat_);
    wl_display_roundtrip(display_);
    if (seat_ != nullptr)
      wl_seat_add_listener(seat_, &kSeatListener, &capabilities_);
  }
  ~NestedScreen() override {
    if (display_ != nullptr) wl_display_disconnect(display_);
  }

  bool ready() const { return kwin_ != nullptr && seat_ != nullptr; }
  int width() const override { return kwin_->width(); }
  int height() const override { return kwin_->height(); }
  Image grab() const override { return kwin_->grab(); }
  void movePointer(int x, int y) override { kwin_->movePointer(x, y); }
  void pressButton(int x, int y) override { kwin_->pressButton(x, y); }
  void releaseButton(int x, int y) override { kwin_->releaseButton(x, y); }
  void pressKey(const std::string &keysym) override { kwin_->pressKey(keysym); }

  // Where the nested compositor's seat has touch: its Wayland backend
  // makes a touch screen of kwin's wl_touch (wlroots 0.15's only of one
  // kwin offers after it has started; kwin 5 offers its from the first).
  bool tap(int x, int y) override {
    if (wl_display_roundtrip(display_) < 0 ||
        (capabilities_ & WL_SEAT_CAPABILITY_TOUCH) == 0)
      return false;
    return kwin_->tap(x, y);
  }

 private:
  std::unique_ptr<WaylandScreen> kwin_;
  wl_display *display_;
  wl_seat *seat_ = nullptr;
  uint32_t capabilities_ = 0;
};

}  // namespace

std::unique_ptr<WaylandScreen> nestedScreen(
    const std::string &socket, std::unique_ptr<WaylandScreen> kwin) {
  auto screen = std::make_unique<NestedScreen>(socket, std::move(kwin));
  if (!screen->ready()) return nullptr;
  return screen;
}
