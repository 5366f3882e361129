# SPDX-License-Identifier: MIT
"""The page on phones and tablets: a touch screen, and screens with more
device pixels than CSS pixels. LIGHTING_SITE names the site's folder."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "harness", "web"))
import cube_model  # noqa: E402
from headless import wait_for  # noqa: E402
from page_test import FRAMES, PageTestCase  # noqa: E402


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
        self.wait_for_look("red, green and blue faces", self.is_coloured)

    def test_a_tap_elsewhere_closes_the_menu_and_chooses_nothing(self):
        self.tap_menu(50, 50)
        self.browser.tap(350, 250)
        wait_for(lambda: not self.menu_entries(), "the menu to close")
        self.browser.wait_for_frames(FRAMES)  # for a choice to show, if made
        self.assertTrue(self.is_grey(self.browser.screenshot()))
        self.assertEqual(self.ended_text(), "")


class PixelRatioTest(PageTestCase):
    def test_the_canvas_has_the_devices_pixels_and_the_cube_its_shape(self):
        for scale in (2, 3):
            with self.subTest(f"{scale}x"):
                self.browser.resize(self.width, self.height, scale)
                self.browser.open(self.site.url)
                pixels = (self.width * scale, self.height * scale)
                wait_for(lambda: self.browser.js(
                    "var c = document.getElementById('canvas');"
                    "return [c.width, c.height];") == list(pixels),
                    "the canvas to have the device's pixels")
                size = self.browser.js(
                    "var r = document.getElementById('canvas').getBoundingClientRect();"
                    "return [r.width, r.height];")
                self.assertEqual(size, [self.width, self.height])
                # Every pixel shown is one the program drew: a canvas
                # scaled up by the browser blends its edges with black.
                image = self.wait_for_look("the grey cube, sharp", self.is_grey)
                self.assertEqual(image.size, pixels)
                box = cube_model.bounding_box(image)
                _, error = cube_model.best_pose(box, *pixels)
                if error > 1:
                    self.save(image, f"{scale}x")
                self.assertLessEqual(error, 1, f"outline {box}")


if __name__ == "__main__":
    unittest.main()
