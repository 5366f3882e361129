// SPDX-License-Identifier: MIT
#include "evdev_keys.h"

#include <xkbcommon/xkbcommon.h>

namespace {

// xkbcommon's key codes are evdev's plus 8, as X's are.
constexpr int kEvdevOffset = 8;

// Compiled on the first call and kept for the whole run, a null result included, so a failure is
// not tried again. Callers borrow it and must not unref it.
xkb_keymap *defaultKeymap() {
  static xkb_keymap *const keymap = [] {
    xkb_context *context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (context == nullptr) return static_cast<xkb_keymap *>(nullptr);
    xkb_keymap *made = xkb_keymap_new_from_names(context, nullptr,
                                                 XKB_KEYMAP_COMPILE_NO_FLAGS);
    // The keymap holds a reference of its own to the context.
    xkb_context_unref(context);
    return made;
  }();
  return keymap;
}

}  // namespace

int evdevCodeOf(const std::string &keysym) {
  xkb_keymap *keymap = defaultKeymap();
  const xkb_keysym_t wanted =
      xkb_keysym_from_name(keysym.c_str(), XKB_KEYSYM_NO_FLAGS);
  if (keymap == nullptr || wanted == XKB_KEY_NoSymbol) return -1;
  // The lowest matching key code wins, in the first layout and without modifiers: Escape is at xkb
  // code 9, so 1 comes back, while "A" needs Shift on the us layout and gives -1.
  for (xkb_keycode_t key = xkb_keymap_min_keycode(keymap);
       key <= xkb_keymap_max_keycode(keymap); ++key) {
    const xkb_keysym_t *symbols = nullptr;
    const int count =
        xkb_keymap_key_get_syms_by_level(keymap, key, 0, 0, &symbols);
    for (int i = 0; i < count; ++i)
      if (symbols[i] == wanted) return int(key) - kEvdevOffset;
  }
  return -1;
}

char *defaultKeymapText() {
  xkb_keymap *keymap = defaultKeymap();
  return keymap ? xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1)
                : nullptr;
}
