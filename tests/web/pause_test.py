# SPDX-License-Identifier: MIT
"""The page's pause, in headless Chromium: its button stops the turning
and starts it again, the picture staying as it was while paused but for
the menu's choices; and a browser that asks for less motion starts the
page paused, its first frame drawn. LIGHTING_SITE names the site's
folder."""
import unittest

from headless import wait_for
from page_test import FRAMES, PageTestCase

# Frames over which a paused picture must not change: a turning cube
# changes in each.
STILL_FRAMES = 10


class PauseTestCase(PageTestCase):
    def label(self):
        return self.browser.js("return document.getElementById('pause').textContent;")

    def press_pause(self, then):
        rect = self.browser.driver.find_element("id", "pause").rect
        self.browser.click(rect["x"] + rect["width"] / 2, rect["y"] + rect["height"] / 2)
        wait_for(lambda: self.label() == then, f"the button to say {then}")

    def assert_still(self):
        # A frame asked for before the press may still be drawn.
        self.browser.wait_for_frames(FRAMES)
        first = self.window_image().tobytes()
        self.browser.wait_for_frames(STILL_FRAMES)
        self.assertTrue(self.window_image().tobytes() == first, "the cube turns")

    def assert_turning(self):
        first = self.window_image().tobytes()
        self.browser.wait_for_frames(FRAMES)
        self.assertTrue(self.window_image().tobytes() != first, "the cube stands still")


class PauseTest(PauseTestCase):
    def test_the_button_pauses_and_resumes_and_choices_still_show(self):
        self.assertEqual(self.label(), "Pause")
        self.press_pause("Resume")
        self.assert_still()
        self.choose("Color Material")
        self.wait_for_look("the faces in their colours", self.in_face_colors)
        self.assert_still()
        self.press_pause("Pause")
        self.assert_turning()


class ReducedMotionTest(PauseTestCase):
    def setUp(self):
        self.browser.cdp("Emulation.setEmulatedMedia", features=[
            {"name": "prefers-reduced-motion", "value": "reduce"}])
        self.addCleanup(self.browser.cdp, "Emulation.setEmulatedMedia", features=[])
        super().setUp()

    def test_less_motion_starts_paused_with_the_first_frame_drawn(self):
        self.assertEqual(self.label(), "Resume")
        self.assert_still()
        self.press_pause("Pause")
        self.assert_turning()


if __name__ == "__main__":
    unittest.main()
