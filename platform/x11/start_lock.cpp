// SPDX-License-Identifier: MIT
// The start lock is the ownership of an X selection on the layer's own
// connection. It is race-free: the owner is checked and set under a server
// grab, so no other client's request comes between the two. The server
// drops it by itself when the holder's connection closes, that is when the
// process ends in any way, so a start killed half-way leaves nothing
// behind. The owner named is the root window: ownership belongs to the
// connection that set it, and no window of our own has to exist for it.
#include "start_lock.h"

#include <thread>

#include "x11_connection.h"

namespace {

using namespace std::chrono_literals;

// Between two looks at a held lock.
constexpr auto kPollInterval = 2ms;

xcb_atom_t lockAtom(const Connection &c) {
  auto reply = own(xcb_intern_atom_reply(
      c.xcb,
      xcb_intern_atom(c.xcb, 0, sizeof kStartLockSelection - 1,
                      kStartLockSelection),
      nullptr));
  return reply ? reply->atom : XCB_NONE;
}

xcb_window_t ownerOf(const Connection &c, xcb_atom_t selection) {
  auto reply = own(xcb_get_selection_owner_reply(
      c.xcb, xcb_get_selection_owner(c.xcb, selection), nullptr));
  return reply ? reply->owner : XCB_NONE;
}

// Takes the selection if nobody owns it; the grab keeps the look and the
// take together.
bool tryTake(const Connection &c, xcb_atom_t selection) {
  xcb_grab_server(c.xcb);
  const bool free = ownerOf(c, selection) == XCB_NONE;
  if (free) xcb_set_selection_owner(c.xcb, c.root, selection, XCB_CURRENT_TIME);
  xcb_ungrab_server(c.xcb);
  xcb_flush(c.xcb);
  return free;
}

xcb_atom_t heldLock = XCB_NONE;

}  // namespace

void takeStartLock() {
  const Connection *c = connection();
  if (c == nullptr) return;
  const xcb_atom_t selection = lockAtom(*c);
  if (selection == XCB_NONE) return;
  const auto giveUp = std::chrono::steady_clock::now() + kStartLockPatience;
  while (!tryTake(*c, selection)) {
    if (std::chrono::steady_clock::now() > giveUp) return;
    while (ownerOf(*c, selection) != XCB_NONE) {
      if (std::chrono::steady_clock::now() > giveUp) return;
      std::this_thread::sleep_for(kPollInterval);
    }
  }
  heldLock = selection;
}

void releaseStartLock() {
  const Connection *c = connection();
  if (c == nullptr || heldLock == XCB_NONE) return;
  xcb_set_selection_owner(c->xcb, XCB_NONE, heldLock, XCB_CURRENT_TIME);
  // A round trip: released before the caller goes on.
  free(xcb_get_input_focus_reply(c->xcb, xcb_get_input_focus(c->xcb), nullptr));
  heldLock = XCB_NONE;
}
