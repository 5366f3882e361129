// SPDX-License-Identifier: MIT
// The keyboard, through xkbcommon with the compositor's keymap: special
// keys reach the program's special handler at the pointer, repeated at
// the rate the compositor gives; Escape closes an open menu.
#include <GLES/gl.h>
// GLES before GLUT: the toolkit header must not pull in desktop GL first.
#include <GL/glut.h>
#include <sys/mman.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon.h>

#include "input.h"
#include "scale.h"
#include "toolkit.h"

namespace {

// xkbcommon's key codes are the evdev ones plus 8, as X11 has them.
constexpr uint32_t kXkbOffset = 8;

struct SpecialKey {
  xkb_keysym_t symbol;
  int glut;
};
constexpr SpecialKey kSpecialKeys[] = {
    {XKB_KEY_F1, GLUT_KEY_F1},
    {XKB_KEY_F2, GLUT_KEY_F2},
    {XKB_KEY_F3, GLUT_KEY_F3},
    {XKB_KEY_F4, GLUT_KEY_F4},
    {XKB_KEY_F5, GLUT_KEY_F5},
    {XKB_KEY_F6, GLUT_KEY_F6},
    {XKB_KEY_F7, GLUT_KEY_F7},
    {XKB_KEY_F8, GLUT_KEY_F8},
    {XKB_KEY_F9, GLUT_KEY_F9},
    {XKB_KEY_F10, GLUT_KEY_F10},
    {XKB_KEY_F11, GLUT_KEY_F11},
    {XKB_KEY_F12, GLUT_KEY_F12},
    {XKB_KEY_Left, GLUT_KEY_LEFT},
    {XKB_KEY_Up, GLUT_KEY_UP},
    {XKB_KEY_Right, GLUT_KEY_RIGHT},
    {XKB_KEY_Down, GLUT_KEY_DOWN},
    {XKB_KEY_Page_Up, GLUT_KEY_PAGE_UP},
    {XKB_KEY_Page_Down, GLUT_KEY_PAGE_DOWN},
    {XKB_KEY_Home, GLUT_KEY_HOME},
    {XKB_KEY_End, GLUT_KEY_END},
    {XKB_KEY_Insert, GLUT_KEY_INSERT},
};

// The compositor's keymap, kept unread until a key or the modifiers need
// it: xkbcommon takes milliseconds to compile one, which the compositor
// sends as soon as the keyboard is bound, before the first frame.
struct UnreadKeymap {
  int fd = -1;
  uint32_t size = 0;
} unreadKeymap;

void keymap(void *, wl_keyboard *, uint32_t format, int32_t fd, uint32_t size) {
  if (unreadKeymap.fd >= 0) close(unreadKeymap.fd);
  unreadKeymap = {-1, 0};
  if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
    close(fd);
    return;
  }
  unreadKeymap = {fd, size};
}

// The key state of the last keymap sent; nullptr while there is none.
xkb_state *keyState() {
  Toolkit &t = toolkit();
  if (unreadKeymap.fd < 0) return t.keyState;
  const UnreadKeymap unread = unreadKeymap;
  unreadKeymap = {-1, 0};
  void *text = mmap(nullptr, unread.size, PROT_READ, MAP_PRIVATE, unread.fd, 0);
  close(unread.fd);
  if (text == MAP_FAILED) return t.keyState;
  if (t.xkb == nullptr) t.xkb = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  xkb_keymap *map = xkb_keymap_new_from_buffer(
      t.xkb, static_cast<const char *>(text), unread.size - 1,
      XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
  munmap(text, unread.size);
  if (map == nullptr) return t.keyState;
  xkb_state_unref(t.keyState);
  xkb_keymap_unref(t.keymap);
  t.keymap = map;
  t.keyState = xkb_state_new(map);
  return t.keyState;
}

void entered(void *, wl_keyboard *, uint32_t, wl_surface *, wl_array *) {}

void left(void *, wl_keyboard *, uint32_t, wl_surface *) {
  toolkit().repeatingKey = 0;
}

void key(void *, wl_keyboard *, uint32_t, uint32_t, uint32_t code,
         uint32_t state) {
  Toolkit &t = toolkit();
  if (keyState() == nullptr) return;
  if (state != WL_KEYBOARD_KEY_STATE_PRESSED) {
    if (code == t.repeatingKey) t.repeatingKey = 0;
    return;
  }
  specialKey(code);
  if (xkb_keymap_key_repeats(t.keymap, code + kXkbOffset)) startKeyRepeat(code);
}

void modifiers(void *, wl_keyboard *, uint32_t, uint32_t depressed,
               uint32_t latched, uint32_t locked, uint32_t group) {
  if (xkb_state *state = keyState())
    xkb_state_update_mask(state, depressed, latched, locked, 0, 0, group);
}

void repeatInfo(void *, wl_keyboard *, int32_t rate, int32_t delay) {
  Toolkit &t = toolkit();
  t.repeatRate = rate;  // 0: no repeat
  t.repeatDelay = delay;
}

const wl_keyboard_listener kKeyboardListener = {keymap, entered,   left,
                                                key,    modifiers, repeatInfo};

}  // namespace

void listenToKeyboard(wl_keyboard *keyboard) {
  wl_keyboard_add_listener(keyboard, &kKeyboardListener, nullptr);
}

void specialKey(uint32_t code) {
  Toolkit &t = toolkit();
  const xkb_keysym_t symbol =
      xkb_state_key_get_one_sym(t.keyState, code + kXkbOffset);
  if (symbol == XKB_KEY_Escape) {
    if (menuOpen()) closeMenu();
    return;
  }
  if (t.special == nullptr) return;
  for (const SpecialKey &special : kSpecialKeys)
    if (special.symbol == symbol) {
      t.special(special.glut, static_cast<int>(devicePixels(t.pointerAt.x)),
                static_cast<int>(devicePixels(t.pointerAt.y)));
      return;
    }
}

void startKeyRepeat(uint32_t code) {
  Toolkit &t = toolkit();
  if (t.repeatRate <= 0) return;
  t.repeatingKey = code;
  t.nextRepeat = std::chrono::steady_clock::now() +
                 std::chrono::milliseconds(t.repeatDelay);
}

int msUntilRepeat() {
  Toolkit &t = toolkit();
  if (t.repeatingKey == 0) return -1;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      t.nextRepeat - std::chrono::steady_clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

void repeatKeys() {
  Toolkit &t = toolkit();
  while (t.repeatingKey != 0 &&
         std::chrono::steady_clock::now() >= t.nextRepeat) {
    t.nextRepeat += std::chrono::milliseconds(1000 / t.repeatRate);
    specialKey(t.repeatingKey);
  }
}
