# SPDX-License-Identifier: MIT
"""The page on phones and tablets: a touch screen, and screens with more
device pixels than CSS pixels. LIGHTING_SITE names the site's folder."""
import unittest

import cube_model
from headless import wait_for
from page_test import FRAMES, PageTestCase, window_size


class TouchTest(PageTestCase):
    """A browser that says it has a touch screen, tapped by a finger."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.browser.cdp("Emulation.setTouchEmulationEnabled", enabled=True,
                        maxTouchPoints=5)

    def tap_menu(self, x, y):
        self.browser.tap(x, y)
        return wait_for(self.menu_entries, "the menu")

    def test_a_tap_opens_the_menu_at_the_finger_and_a_tap_chooses(self):
        entries = {e.text: e for e in self.tap_menu(150, 100)}
        menu = self.browser.driver.find_element("css selector", ".glut-menu").rect
        self.assertEqual((round(menu["x"]), round(menu["y"])), (150, 100))
        rect = entries["Color Material"].rect
        self.browser.tap(rect["x"] + rect["width"] / 2, rect["y"] + rect["height"] / 2)
        wait_for(lambda: not self.menu_entries(), "the menu to close")
        self.wait_for_look("red, green and blue faces", self.is_colored)

    def test_a_tap_elsewhere_closes_the_menu_and_chooses_nothing(self):
        self.tap_menu(50, 50)
        self.browser.tap(350, 250)
        wait_for(lambda: not self.menu_entries(), "the menu to close")
        self.browser.wait_for_frames(FRAMES)  # for a choice to show, if made
        self.assertTrue(self.is_grey(self.window_image()))
        self.assertEqual(self.ended_text(), "")


class PixelRatioTest(PageTestCase):
    def test_the_canvas_has_the_devices_pixels_and_the_cube_its_shape(self):
        for scale in (2, 3):
            with self.subTest(f"{scale}x"):
                self.browser.resize(self.width, self.height, scale)
                self.browser.open(self.site.url)
                size = window_size(self.width, self.height)
                pixels = (size[0] * scale, size[1] * scale)
                wait_for(lambda: self.browser.js(
                    "var c = document.getElementById('canvas');"
                    "return [c.width, c.height];") == list(pixels),
                    "the canvas to have the device's pixels")
                self.assertEqual(self.window_rect()[2:], list(size))
                # Every pixel shown is one the program drew: a canvas
                # scaled up by the browser blends its edges with black.
                image = self.wait_for_look("the grey cube, sharp", self.is_grey)
                self.assertEqual(image.size, pixels)
                self.assert_in_proportion(image, pixels, f"{scale}x")


class UprightPhoneTest(PageTestCase):
    """A phone held upright, twice as tall as wide, of 2 device pixels to
    the CSS pixel."""

    width, height, scale = 412, 823, 2

    def setUp(self):
        self.browser.resize(self.width, self.height, self.scale)
        self.browser.open(self.site.url)
        self.wait_for_look("the grey cube", self.is_grey)

    def test_the_window_is_3_by_4_centred_and_shows_the_whole_cube(self):
        left, top, width, height = self.window_rect()
        self.assertAlmostEqual(width / height, 3 / 4, delta=0.01)
        below = self.height - (top + height)
        self.assertAlmostEqual(top - 40, below, delta=1, msg="centred below the title")
        pixels = self.browser.js("var c = document.getElementById('canvas');"
                                 "return [c.width, c.height];")
        # reshape's size: the window's own, in device pixels.
        self.assertEqual(pixels, [round(width * self.scale), round(height * self.scale)])
        for frame in range(4):
            with self.subTest(frame=frame):
                image = self.window_image()
                self.assertEqual(list(image.size), pixels)
                box = cube_model.bounding_box(image)
                inside = box[0] > 0 and box[1] > 0 and \
                    box[2] < pixels[0] - 1 and box[3] < pixels[1] - 1
                if not inside:
                    self.save(image, f"frame{frame}")
                self.assertTrue(inside, f"the cube is cut off: outline {box} in {pixels}")
                self.assert_in_proportion(image, pixels, f"frame{frame}", tolerance=2)
                self.browser.wait_for_frames(20)


if __name__ == "__main__":
    unittest.main()
