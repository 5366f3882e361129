# SPDX-License-Identifier: MIT
"""The page when what it runs on fails it, as it does on people's
computers: the GPU resets (the browser takes the WebGL context away, then
gives it back or not), or the browser has no WebGL, no WebAssembly or no
JavaScript. LIGHTING_SITE names the site's folder."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "harness", "web"))
import cube_model  # noqa: E402
from headless import Browser, Site, wait_for  # noqa: E402
from page_test import PageTestCase  # noqa: E402

# The page's context, and WebGL's own way to lose it and give it back
# (asked for while the context is there: a lost one has no extensions).
CONTEXT = ("var gl = document.getElementById('canvas').getContext('webgl');"
           "window.contextLoss = window.contextLoss"
           " || gl.getExtension('WEBGL_lose_context');"
           "var loss = window.contextLoss;")
# Animation frames the context stays lost: a cube that went on turning
# meanwhile would be this many passes further on.
LOST_FRAMES = 90
# Passes the cube may turn between a screenshot and the loss, and between
# the return and the next screenshot.
SLACK = 30


class ContextLossTest(PageTestCase):
    def lose_context(self):
        self.browser.js(CONTEXT + "loss.loseContext();")
        wait_for(lambda: self.browser.js(CONTEXT + "return gl.isContextLost();"),
                 "the context to be lost")

    def passes(self, image):
        box = cube_model.bounding_box(image)
        return cube_model.poses(box, self.width, self.height)

    def test_a_context_given_back_draws_the_cube_as_it_was_and_turns_on(self):
        self.choose("Color Material")
        self.wait_for_look("red, green and blue faces", self.is_coloured)
        self.browser.wait_for_frames(60)  # well away from the first pose
        self.browser.console()  # what came before
        before = self.passes(self.browser.screenshot())
        self.lose_context()
        self.browser.wait_for_frames(LOST_FRAMES)
        self.browser.js(CONTEXT + "loss.restoreContext();")
        image = self.wait_for_look("the faces in their colours again", self.is_coloured)
        after = self.passes(image)
        steps = sorted((b - a) % 180 for a in before for b in after)
        if not steps or steps[0] > SLACK:
            self.save(image, "after")
        self.assertTrue(steps, "the outline is no pose of the cube")
        self.assertLessEqual(steps[0], SLACK,
                             f"passes {before} before the loss, {after} after")
        self.browser.wait_for_frames(3)
        self.assertNotEqual(self.browser.screenshot().tobytes(), image.tobytes(),
                            "the cube does not turn")
        self.assertEqual(self.browser.console(), [])
        self.assertEqual(self.ended_text(), "")

    def test_a_context_never_given_back_is_said_to_be_lost(self):
        self.lose_context()
        text = wait_for(self.ended_text, "the page to say the picture is lost", timeout=20)
        self.assertIn("The picture is lost", text)
        self.assertIn("has not given it back", text)
        self.assertTrue(self.browser.js(
            "return !document.getElementById('start-again').hidden;"))


def console_errors(browser):
    return [line for line in browser.console() if "Uncaught" in line]


# (what is missing, how the browser lacks it, what the page says)
MISSING = (
    ("WebGL", ("--disable-webgl",), "This page draws with WebGL"),
    ("WebAssembly", ("--js-flags=--jitless",), "This page runs its program as WebAssembly"),
)


class MissingTest(unittest.TestCase):
    """Browsers that lack what the page needs, each started for its case."""

    @classmethod
    def setUpClass(cls):
        cls.site = Site(os.environ["LIGHTING_SITE"])

    @classmethod
    def tearDownClass(cls):
        cls.site.close()

    def browser(self, flags):
        browser = Browser(flags=flags)
        self.addCleanup(browser.close)
        browser.open(self.site.url)
        return browser

    def shown_text(self, browser):
        return browser.js("var e = document.getElementById('ended');"
                          "return e.hidden ? '' : e.innerText;")

    def test_the_page_says_what_the_browser_lacks(self):
        for missing, flags, words in MISSING:
            with self.subTest(missing):
                browser = self.browser(flags)
                text = wait_for(lambda: self.shown_text(browser), "the page's words")
                self.assertIn(words, text)
                self.assertNotIn("ended", text)
                self.assertNotIn("Start again", text, "a new start would not help")
                self.assertEqual(console_errors(browser), [])

    def test_without_javascript_the_page_says_so(self):
        browser = Browser()
        self.addCleanup(browser.close)
        browser.cdp("Emulation.setScriptExecutionDisabled", value=True)
        browser.open(self.site.url)
        # DevTools reads the page even where its own scripts do not run.
        shown = browser.cdp("Runtime.evaluate", expression="document.body.innerText")
        self.assertIn("This page runs its program with JavaScript, which is turned off",
                      shown["result"]["value"])
        self.assertEqual(console_errors(browser), [])


if __name__ == "__main__":
    unittest.main()
