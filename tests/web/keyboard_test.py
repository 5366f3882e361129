# SPDX-License-Identifier: MIT
"""The page by keyboard alone, in headless Chromium: the program's window
is the menu's button (open, move, choose, close, focus back), the Up key
reaches the program only while the menu is closed, and the page takes
keys only while the window has focus, leaving the browser's own to it.
LIGHTING_SITE names the site's folder."""
import unittest

from headless import wait_for
from page_test import ESCAPE, FRAMES, UP, PageTestCase

# DOM key, code and Windows key code of the keys pressed.
KEYS = {
    "Enter": ("Enter", "Enter", 13),
    "Space": (" ", "Space", 32),
    "Tab": ("Tab", "Tab", 9),
    "Down": ("ArrowDown", "ArrowDown", 40),
    "Up": UP,
    "Left": ("ArrowLeft", "ArrowLeft", 37),
    "Right": ("ArrowRight", "ArrowRight", 39),
    "Home": ("Home", "Home", 36),
    "End": ("End", "End", 35),
    "PageDown": ("PageDown", "PageDown", 34),
    "ContextMenu": ("ContextMenu", "ContextMenu", 93),
    "F5": ("F5", "F5", 116),
    "F6": ("F6", "F6", 117),
    "F10": ("F10", "F10", 121),
    "F11": ("F11", "F11", 122),
    "F12": ("F12", "F12", 123),
    "Escape": ESCAPE,
    "c": ("c", "KeyC", 67),
    "q": ("q", "KeyQ", 81),
    "x": ("x", "KeyX", 88),
}
SHIFT = 8  # CDP's modifier bit
FIRST, LAST = "Color Material", "Quit"

# Records, after the page's own handlers, whether each key was cancelled,
# then cancels it itself: a function key the page left alone would
# otherwise reload the page or open the browser's tools.
WATCH_KEYS = """
window.keysSeen = [];
window.addEventListener('keydown', function (event) {
  keysSeen.push([event.key, event.defaultPrevented]);
  event.preventDefault();
});
"""


class KeyboardTestCase(PageTestCase):
    def press(self, name, modifiers=0):
        """A key pressed and released, with the text it types, if any (a
        button activates on the Enter key's)."""
        key, code, key_code = KEYS[name]
        text = "\r" if key == "Enter" else key if len(key) == 1 else ""
        down = {"type": "keyDown", "text": text} if text else {"type": "rawKeyDown"}
        for event in (down, {"type": "keyUp"}):
            self.browser.cdp("Input.dispatchKeyEvent", key=key, code=code,
                             windowsVirtualKeyCode=key_code, modifiers=modifiers, **event)

    def focus(self, element_id):
        self.browser.js("document.getElementById(arguments[0]).focus();", element_id)

    def expanded(self):
        return self.browser.js(
            "return document.getElementById('canvas').getAttribute('aria-expanded');")

    def open_by_key(self, name="Enter", modifiers=0):
        self.focus("canvas")
        self.press(name, modifiers)
        wait_for(self.menu_entries, f"the menu opened by {name}")
        wait_for(lambda: self.focused() == FIRST, "focus on the first entry")

    def wait_until_closed(self):
        wait_for(lambda: not self.menu_entries(), "the menu to close")


class KeyboardMenuTest(KeyboardTestCase):
    def test_each_opening_key_opens_the_menu_on_its_first_entry(self):
        for name, modifiers in (("Enter", 0), ("Space", 0), ("Down", 0),
                                ("ContextMenu", 0), ("F10", SHIFT)):
            with self.subTest(name, shift=bool(modifiers)):
                self.assertEqual(self.expanded(), "false")
                self.open_by_key(name, modifiers)
                self.assertEqual(self.expanded(), "true")
                self.assertEqual(self.ended_text(), "")
                self.press("Escape")
                self.wait_until_closed()

    def test_the_arrows_home_end_and_first_letters_move_through_the_entries(self):
        self.open_by_key()
        # (key, the entry that has focus after it)
        for step, (name, entry) in enumerate((
                ("Down", LAST), ("Down", FIRST),  # wrapping at the bottom
                ("Up", LAST),                     # and at the top
                ("Up", FIRST), ("End", LAST), ("Home", FIRST),
                ("q", LAST), ("c", FIRST), ("c", FIRST),
                ("x", FIRST))):                   # no entry: stays
            with self.subTest(step=step, key=name):
                self.press(name)
                wait_for(lambda: self.focused() == entry,
                         f"focus on {entry}, not {self.focused()!r}")
        self.browser.wait_for_frames(FRAMES)
        self.assertEqual(self.ended_text(), "", "Up reached the program")

    def test_enter_or_space_chooses_as_a_click_does_and_focus_goes_back(self):
        for name, look, is_look in (("Enter", "the faces in their colours", self.in_face_colors),
                                    ("Space", "the grey cube again", self.is_grey)):
            with self.subTest(name):
                self.open_by_key()
                self.press(name)
                self.wait_until_closed()
                self.wait_for_look(look, is_look)
                wait_for(lambda: self.focused() == "canvas", "focus on the window")
                self.assertEqual(self.expanded(), "false")

    def test_quit_by_keyboard_ends_the_program_with_focus_on_start_again(self):
        self.open_by_key()
        self.press("End")
        self.press("Enter")
        text = wait_for(self.ended_text, "the page to say it has ended")
        self.assertIn("The program has ended.", text)
        wait_for(lambda: self.focused() == "start-again", "focus on Start again")
        self.press("Enter")  # the button, by keyboard
        self.wait_for_look("the grey cube", self.is_grey)
        self.assertEqual(self.ended_text(), "")

    def test_escape_and_tab_close_the_menu_choosing_nothing(self):
        # (key, where focus is once the menu has closed)
        for name, focused in (("Escape", {"canvas"}),
                              ("Tab", {"canvas", "body"})):  # on, past the window
            with self.subTest(name):
                self.open_by_key()
                self.press(name)
                self.wait_until_closed()
                self.assertIn(self.focused(), focused)
                self.assertEqual(self.expanded(), "false")
                self.browser.wait_for_frames(FRAMES)  # for a choice to show, if made
                self.assertTrue(self.is_grey(self.window_image()))
                self.assertEqual(self.ended_text(), "")

    def test_the_window_shows_a_focus_ring_when_the_keyboard_reaches_it(self):
        def ring():
            """The page's pixels 2 CSS pixels outside each of the window's
            sides, at their middles."""
            left, top, width, height = (round(v) for v in self.window_rect())
            image = self.browser.screenshot()
            return [image.getpixel(xy) for xy in (
                (left - 2, top + height // 2), (left + width + 1, top + height // 2),
                (left + width // 2, top - 2), (left + width // 2, top + height + 1))]

        self.focus("pause")
        self.press("Tab")
        wait_for(lambda: self.focused() == "canvas", "focus on the window")
        self.assertEqual(ring(), [(255, 255, 255)] * 4)
        self.press("Tab", SHIFT)
        wait_for(lambda: self.focused() == "pause", "focus on the pause button")
        self.assertEqual(ring(), [(0, 0, 0)] * 4)

    def test_a_menu_opened_by_the_pointer_takes_the_keys_too(self):
        self.open_menu()
        self.press("Down")
        wait_for(lambda: self.focused() == FIRST, "focus on the first entry")
        self.press("Enter")
        self.wait_until_closed()
        self.wait_for_look("red, green and blue faces", self.is_colored)


class UpKeyTest(KeyboardTestCase):
    def test_up_moves_in_an_open_menu_and_ends_the_program_once_it_is_closed(self):
        self.open_by_key()
        self.press("Up")
        wait_for(lambda: self.focused() == LAST, "focus on the last entry")
        self.browser.wait_for_frames(FRAMES)
        self.assertEqual(self.ended_text(), "", "Up with the menu open ended the program")
        self.press("Escape")
        self.wait_until_closed()
        self.press("Up")
        text = wait_for(self.ended_text, "the page to say it has ended")
        self.assertIn("The program has ended.", text)


class KeysTest(KeyboardTestCase):
    def keys_seen(self, names):
        self.browser.js(WATCH_KEYS)
        for name in names:
            self.press(name)
        wait_for(lambda: len(self.browser.js("return keysSeen;")) == len(names),
                 "the keys pressed")
        return dict(self.browser.js("return keysSeen;"))

    def test_keys_elsewhere_on_the_page_are_the_browsers(self):
        names = ("F5", "F6", "F11", "F12", "Home", "End", "PageDown",
                 "Left", "Right", "Down", "Up")
        for element in ("pause", None):  # a control of the page, and none
            with self.subTest(element or "the page itself"):
                self.browser.open(self.site.url)
                self.wait_for_look("the grey cube", self.is_grey)
                if element:
                    self.focus(element)
                else:
                    self.browser.js("document.activeElement.blur();")
                cancelled = [key for key, prevented in self.keys_seen(names).items()
                             if prevented]
                self.assertEqual(cancelled, [])
                self.browser.wait_for_frames(FRAMES)
                self.assertEqual(self.ended_text(), "", "Up reached the program")
                self.assertEqual(self.menu_entries(), [], "Down opened the menu")

    def test_the_window_cancels_only_the_keys_the_program_takes(self):
        self.focus("canvas")
        seen = self.keys_seen(("F5", "F6", "F11", "F12", "Home", "End", "PageDown",
                               "Left", "Right"))
        self.assertEqual({key for key, prevented in seen.items() if prevented},
                         {"Home", "End", "PageDown", "ArrowLeft", "ArrowRight"})
        self.assertEqual(self.ended_text(), "")


if __name__ == "__main__":
    unittest.main()
