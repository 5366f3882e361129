# SPDX-License-Identifier: MIT
"""The web page in headless Chromium, as a person at a browser meets it:
the site is served from 127.0.0.1, and what the tests see are the
browser's own screenshots. LIGHTING_SITE names the site's folder."""
import os
import unittest

import cube_model
from headless import Browser, LookNotSeen, Site, wait_for

TITLE = "15 - Lighting"
UP = ("ArrowUp", "ArrowUp", 38)
ESCAPE = ("Escape", "Escape", 27)
# Animation frames enough for the program to have drawn anew, and to have
# shown its answer to a click or a key: the idle pass in one frame, the
# redisplay it asks for in the next, and one to spare.
FRAMES = 3


def rgba(css):
    """The channels of a CSS rgb() or rgba() colour; an opaque one has 3."""
    channels = [float(v) for v in css[css.index("(") + 1:-1].split(",")]
    return channels[:3] if len(channels) == 4 and channels[3] == 1 else channels


def contrast(a, b):
    """WCAG's contrast ratio of two sRGB colours."""
    def luminance(rgb):
        linear = [c / 255 / 12.92 if c <= 10.31 else ((c / 255 + 0.055) / 1.055) ** 2.4
                  for c in rgb]
        return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]
    high, low = sorted((luminance(a), luminance(b)), reverse=True)
    return (high + 0.05) / (low + 0.05)


class SiteTestCase(unittest.TestCase):
    """One browser for the class, and the site served from the folder that
    the environment variable site_variable names."""

    site_variable = "LIGHTING_SITE"
    width, height = 400, 300

    @classmethod
    def setUpClass(cls):
        cls.site = Site(os.environ[cls.site_variable])
        cls.browser = Browser(cls.width, cls.height)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.site.close()


class PageTestCase(SiteTestCase):
    """The program's page; each test opens it afresh."""

    def setUp(self):
        self.browser.resize(self.width, self.height)
        self.browser.open(self.site.url)
        self.wait_for_look("the grey cube", self.is_grey)

    def window_rect(self):
        return self.browser.window_rect()

    def window_image(self, image=None):
        return self.browser.window_image(image)

    def window_centre(self):
        left, top, width, height = self.window_rect()
        return left + width / 2, top + height / 2

    def save(self, image, what):
        """Keeps what a failing test saw, as LIGHTING_TEST_OUTPUT/<test>-<what>.png."""
        folder = os.environ.get("LIGHTING_TEST_OUTPUT", ".")
        image.save(os.path.join(folder, f"{self.id()}-{what}.png"))

    def assert_in_proportion(self, image, size, what, tolerance=1):
        """The cube's outline in image, of size pixels, is within tolerance
        pixels of a pose it turns through, drawn in the projection of the
        window's own aspect; returns the outline."""
        box = cube_model.bounding_box(image)
        _, error = cube_model.best_pose(box, *size)
        if error > tolerance:
            self.save(image, what)
        self.assertLessEqual(error, tolerance, f"outline {box} in {size}")
        return box

    is_grey = staticmethod(cube_model.is_grey)
    is_colored = staticmethod(cube_model.is_colored)
    in_face_colors = staticmethod(cube_model.in_face_colors)

    def wait_for_look(self, what, look):
        """The program's window once it looks so."""
        try:
            return self.browser.wait_for_look(what, look, window=True)
        except LookNotSeen as error:
            if error.image is not None:
                self.save(error.image, "seen")
            raise

    def focused(self):
        """The focused element's id, a menu entry's text, or else its tag."""
        return self.browser.js(
            "var e = document.activeElement;"
            "return e.id || (e.getAttribute('role') === 'menuitem' ? e.textContent"
            "                                                      : e.localName);")

    def menu_entries(self):
        return self.browser.driver.find_elements("css selector", ".glut-menu-entry")

    def open_menu(self, x=200, y=150):
        self.browser.click(x, y)
        return wait_for(self.menu_entries, "the menu")

    def choose(self, label):
        entries = {e.text: e for e in self.open_menu()}
        rect = entries[label].rect
        self.browser.click(rect["x"] + rect["width"] / 2, rect["y"] + rect["height"] / 2)
        wait_for(lambda: not self.menu_entries(), "the menu to close")

    def ended_text(self):
        return self.browser.js(
            "var e = document.getElementById('ended');"
            "return e.hidden ? '' : e.textContent;")


class StartTest(PageTestCase):
    def test_the_page_is_titled_as_the_window(self):
        self.assertEqual(self.browser.driver.title, TITLE)

    def test_every_lit_pixel_is_the_grey_material_under_the_light(self):
        image = self.window_image()
        lit = cube_model.lit_pixels(image)
        off = [p for p in lit if not cube_model.on_grey_line(p)]
        self.assertGreater(len(lit), 2000)
        self.assertEqual(off, [])

    def test_the_window_fills_the_page_below_its_title_and_turns(self):
        size = self.browser.js("var c = document.getElementById('canvas');"
                               "return [c.width, c.height];")
        # The title bar's 40 pixels, and 4 around for the focus ring.
        self.assertEqual(size, [self.width - 8, self.height - 48])
        self.assertEqual(self.window_rect(), [4, 44, *size])
        self.assertEqual(self.browser.js(
            "return document.querySelector('h1').textContent;"), TITLE)
        frames = []
        for _ in range(3):
            frames.append(self.window_image().tobytes())
            self.browser.wait_for_frames(FRAMES)
        self.assertNotEqual(frames[0], frames[1])
        self.assertNotEqual(frames[1], frames[2])


class MenuTest(PageTestCase):
    def test_a_click_opens_the_menu_at_the_pointer_with_its_two_entries(self):
        entries = self.open_menu(120, 90)
        self.assertEqual([e.text for e in entries], ["Color Material", "Quit"])
        menu = self.browser.driver.find_element("css selector", ".glut-menu").rect
        self.assertEqual((round(menu["x"]), round(menu["y"])), (120, 90))
        self.assertLess(entries[0].rect["y"], entries[1].rect["y"])

    def test_the_menu_opens_wholly_inside_the_page_at_each_corner(self):
        left, top, width, height = self.window_rect()
        right, bottom = left + width, top + height
        for x, y in ((left + 5, top + 5), (right - 5, top + 5), (left + 5, bottom - 5),
                     (right - 5, bottom - 5)):
            with self.subTest(f"{x},{y}"):
                self.open_menu(x, y)
                menu = self.browser.driver.find_element("css selector", ".glut-menu").rect
                left, top = round(menu["x"]), round(menu["y"])
                width, height = round(menu["width"]), round(menu["height"])
                # Moved in from the edges it would cross, no further.
                self.assertEqual((left, top), (min(x, self.width - width),
                                               min(y, self.height - height)))
                self.browser.click(self.width // 2, self.height // 2)
                wait_for(lambda: not self.menu_entries(), "the menu to close")

    def test_escape_closes_the_menu_and_chooses_nothing(self):
        self.open_menu()
        self.browser.press_key(*ESCAPE)
        wait_for(lambda: not self.menu_entries(), "the menu to close")
        self.browser.wait_for_frames(FRAMES)  # for a choice to show, if made
        self.assertTrue(self.is_grey(self.window_image()))
        self.assertEqual(self.ended_text(), "")


    def test_the_menu_and_its_entries_say_what_they_are(self):
        def roles():
            return self.browser.js(
                "var c = document.getElementById('canvas');"
                "return [c.getAttribute('aria-haspopup'), c.getAttribute('aria-expanded'),"
                " Array.from(document.querySelectorAll('.glut-menu, .glut-menu-entry'),"
                "            function(e) { return e.getAttribute('role'); })];")
        self.assertEqual(roles(), ["menu", "false", []])
        self.open_menu()
        self.assertEqual(roles(), ["menu", "true", ["menu", "menuitem", "menuitem"]])
        names = self.browser.js(
            "var c = document.getElementById('canvas'),"
            "    m = document.querySelector('.glut-menu');"
            "return [c.getAttribute('role'), c.getAttribute('aria-label'),"
            "        document.getElementById(m.getAttribute('aria-labelledby')) === c,"
            "        c.getAttribute('aria-controls') === m.id];")
        self.assertEqual(names, ["button", TITLE + ": a lit cube turning", True, True])

    def test_color_material_gives_pure_faces_and_a_second_choice_the_grey(self):
        self.choose("Color Material")
        self.wait_for_look("red, green and blue faces", self.is_colored)
        self.choose("Color Material")
        self.wait_for_look("the grey cube again", self.is_grey)

    def test_a_click_elsewhere_closes_the_menu_and_chooses_nothing(self):
        self.open_menu(50, 50)
        self.browser.click(350, 250)
        wait_for(lambda: not self.menu_entries(), "the menu to close")
        self.browser.wait_for_frames(FRAMES)  # for a choice to show, if made
        self.assertEqual(self.menu_entries(), [])
        self.assertTrue(self.is_grey(self.window_image()))
        self.assertEqual(self.ended_text(), "")
        self.open_menu(50, 50)  # and the next click opens it again

    def test_quit_and_the_up_key_end_the_program_and_the_page_says_so(self):
        ways = {"Quit": lambda: self.choose("Quit"),
                "Up": lambda: self.browser.press_key(*UP)}
        for way, end in ways.items():
            with self.subTest(way):
                self.browser.open(self.site.url)
                self.wait_for_look("the grey cube", self.is_grey)
                self.browser.console()  # what came before
                end()
                text = wait_for(self.ended_text, "the page to say it has ended")
                self.assertIn("The program has ended.", text)
                self.assertIn("Exit status 0", text)
                self.assertEqual(self.browser.uncaught(), [])
                wait_for(lambda: self.focused() == "start-again", "focus on Start again")
                first = self.browser.screenshot().tobytes()
                self.browser.wait_for_frames(FRAMES)
                self.assertEqual(self.browser.screenshot().tobytes(), first,
                                 "the cube still turns")
                self.browser.click(*self.window_centre())  # no menu any more
                self.browser.wait_for_frames(FRAMES)
                self.assertEqual(self.menu_entries(), [])

    def test_the_end_stands_on_an_opaque_panel_in_legible_contrast(self):
        self.choose("Quit")
        wait_for(self.ended_text, "the page to say it has ended")
        # (element, the colour of its words, the panel's colour behind them)
        colors = self.browser.js(
            "var panel = getComputedStyle(document.getElementById('ended-panel'));"
            "return ['ended-text', 'ended-status', 'start-again'].map(function (id) {"
            "  var e = document.getElementById(id), style = getComputedStyle(e);"
            "  var behind = id === 'start-again' ? style.backgroundColor"
            "                                    : panel.backgroundColor;"
            "  return [id, style.color, behind];"
            "});")
        for element, words, behind in colors:
            with self.subTest(element):
                self.assertEqual(len(rgba(behind)), 3, f"{behind} is not opaque")
                self.assertGreaterEqual(contrast(rgba(words), rgba(behind)), 4.5,
                                        f"{words} on {behind}")

    def test_start_again_runs_the_program_anew(self):
        self.choose("Quit")
        wait_for(self.ended_text, "the page to say it has ended")
        # The ended page still shows the grey cube: the look awaited is the
        # new page's, once it has replaced that one (a load still on its
        # way would cut across the next test's).
        self.browser.js("window.quitPage = true;")
        self.browser.driver.find_element("id", "start-again").click()
        wait_for(lambda: self.browser.js(
            "return !window.quitPage && document.readyState === 'complete';"),
            "the page to load again")
        self.wait_for_look("the grey cube", self.is_grey)
        self.assertEqual(self.ended_text(), "")


def window_size(width, height):
    """The program's window on a page of width x height CSS pixels: below
    the title bar, with room for the focus ring, at most 4/3 as tall as it
    is wide (one less where that centres it on whole pixels)."""
    room_width, room_height = width - 8, height - 48
    tallest = room_width * 4 // 3
    if room_height <= tallest:
        return room_width, room_height
    return room_width, tallest - (room_height - tallest) % 2


class AspectTest(PageTestCase):
    def test_a_resized_page_keeps_the_cube_in_proportion(self):
        for page in ((640, 320), (300, 600)):
            width, height = window_size(*page)
            with self.subTest(f"{page[0]}x{page[1]}"):
                self.browser.resize(*page)
                wait_for(lambda: self.browser.js(
                    "var c = document.getElementById('canvas');"
                    "return c.width == arguments[0] && c.height == arguments[1];",
                    width, height), "the canvas to follow the page")
                self.browser.wait_for_frames(FRAMES)  # drawn at its new size
                image = self.window_image()
                box = self.assert_in_proportion(image, (width, height), f"{width}x{height}")
                # Drawn with the old square projection, it would not fit.
                _, stretched = cube_model.best_pose(box, width, height, aspect=1.0)
                self.assertGreater(stretched, 5)


if __name__ == "__main__":
    unittest.main()
