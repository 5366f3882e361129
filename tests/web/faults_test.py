# SPDX-License-Identifier: MIT
"""The page when what it runs on fails it, as it does on people's
computers: the GPU resets (the browser takes the WebGL context away, then
gives it back or not), the browser has no WebGL, no WebAssembly or no
JavaScript, or the program's module does not come. LIGHTING_SITE names the
site's folder."""
import os
import unittest

import cube_model
from headless import Browser, Site, serve_copy, wait_for
from page_test import PageTestCase

# The page's context, and WebGL's own way to lose it and give it back
# (asked for while the context is there: a lost one has no extensions).
CONTEXT = ("var gl = document.getElementById('canvas').getContext('webgl');"
           "window.contextLoss = window.contextLoss"
           " || gl.getExtension('WEBGL_lose_context');"
           "var loss = window.contextLoss;")
# Animation frames the context stays lost: a cube that went on turning
# meanwhile would be this many passes further on (half the 180 after which
# its outline comes back).
LOST_FRAMES = 90
# Counts the page's animation frames, in which its idle pass runs.
COUNT_FRAMES = ("window.framesSeen = 0;"
                "(function count() { ++framesSeen; requestAnimationFrame(count); })();")
# Passes by which a screenshot may lag the frames counted, or an event
# come after its call.
LAG = 4
# Seconds for that many frames on a loaded machine, whose browser may
# show a few a second.
MANY_FRAMES_TIMEOUT = 60


class ContextLossTest(PageTestCase):
    def frames(self):
        return self.browser.js("return framesSeen;")

    def lose_context(self):
        self.browser.js(CONTEXT + "loss.loseContext();")
        wait_for(lambda: self.browser.js(CONTEXT + "return gl.isContextLost();"),
                 "the context to be lost")

    def passes(self, image):
        box = cube_model.bounding_box(image)
        return cube_model.poses(box, *image.size)

    def counted_look(self, what, look):
        """The first screenshot that looks so, and the frames counted just
        before and after it was taken."""
        seen = []

        def looks_so():
            first = self.frames()
            image = self.window_image()
            seen[:] = [image, first, self.frames()]
            return look(image)

        try:
            wait_for(looks_so, what)
        except AssertionError:
            self.save(seen[0], "seen")
            raise
        return seen

    def test_a_context_given_back_draws_the_cube_as_it_was_and_turns_on(self):
        self.choose("Color Material")
        self.wait_for_look("red, green and blue faces", self.is_colored)
        self.browser.js(COUNT_FRAMES)
        # Well away from the first pose.
        self.browser.wait_for_frames(60, MANY_FRAMES_TIMEOUT)
        self.browser.console()  # what came before
        image, before_first, before_last = self.counted_look(
            "the coloured cube", self.is_colored)
        before = self.passes(image)
        lost_at = self.browser.js(CONTEXT + "loss.loseContext(); return framesSeen;")
        wait_for(lambda: self.browser.js(CONTEXT + "return gl.isContextLost();"),
                 "the context to be lost")
        self.browser.wait_for_frames(LOST_FRAMES, MANY_FRAMES_TIMEOUT)
        back_at = self.browser.js(CONTEXT + "loss.restoreContext(); return framesSeen;")
        image, after_first, after_last = self.counted_look(
            "the faces in their colours again", self.is_colored)
        after = self.passes(image)
        # The passes the cube turned between the screenshots: those of the
        # frames counted before the loss and after the return, none while
        # the context was lost. An outline tells them only modulo 180
        # (a busy machine's slow screenshots may let more go by).
        fewest = (lost_at - before_last) + (after_first - back_at) - LAG
        most = (lost_at - before_first) + (after_last - back_at) + LAG
        steps = sorted((b - a) % 180 for a in before for b in after)
        turned = [step for step in steps if (step - fewest) % 180 <= most - fewest]
        if not turned:
            self.save(image, "after")
        self.assertTrue(turned, f"passes {before} before the loss and {after} after; "
                                f"between {fewest} and {most} expected")
        self.browser.wait_for_frames(3)
        self.assertNotEqual(self.window_image().tobytes(), image.tobytes(),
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
        # Light words on the page's black, not on what the browser shows
        # for a canvas lost for good.
        image = self.browser.screenshot().convert("L")
        dark = sum(1 for v in image.getdata() if v < 60)
        if dark < 0.8 * self.width * self.height:
            self.save(image, "words")
        self.assertGreater(dark, 0.8 * self.width * self.height)


class OtherContextTest(PageTestCase):
    def test_a_context_asked_for_by_another_script_stops_nothing(self):
        # WebGL 2 on a canvas with WebGL 1 fails, with the event that tells
        # the page its own context failed.
        got = self.browser.js("var canvas = document.getElementById('canvas');"
                              "return [canvas.getContext('webgl2'), canvas.getContext('2d')];")
        self.assertEqual(got, [None, None])
        self.browser.wait_for_frames(3)
        first = self.window_image().tobytes()
        self.browser.wait_for_frames(3)
        self.assertTrue(self.window_image().tobytes() != first, "the cube does not turn")
        self.assertEqual(self.ended_text(), "")
        self.choose("Color Material")
        self.wait_for_look("red, green and blue faces", self.is_colored)


# (what is missing, the browser's flags and a script run before the page's
# that take it away, what the page says)
MISSING = (
    ("WebGL", ("--disable-webgl",), "", "This page draws with WebGL"),
    ("WebGL at all", (), "delete window.WebGLRenderingContext;",
     "This page draws with WebGL, which this browser does not have"),
    ("WebAssembly", ("--js-flags=--jitless",), "",
     "This page runs its program as WebAssembly"),
)


class MissingTest(unittest.TestCase):
    """Browsers that lack what the page needs, each started for its case."""

    @classmethod
    def setUpClass(cls):
        cls.site = Site(os.environ["LIGHTING_SITE"])

    @classmethod
    def tearDownClass(cls):
        cls.site.close()

    def browser(self, flags, script):
        browser = Browser(flags=flags)
        self.addCleanup(browser.close)
        if script:
            browser.cdp("Page.addScriptToEvaluateOnNewDocument", source=script)
        browser.open(self.site.url)
        return browser

    def shown_text(self, browser):
        return browser.js("var e = document.getElementById('ended');"
                          "return e.hidden ? '' : e.innerText;")

    def test_the_page_says_what_the_browser_lacks(self):
        for missing, flags, script, words in MISSING:
            with self.subTest(missing):
                browser = self.browser(flags, script)
                text = wait_for(lambda: self.shown_text(browser), "the page's words")
                self.assertIn(words, text)
                self.assertNotIn("ended", text)
                self.assertNotIn("Start again", text, "a new start would not help")
                self.assertEqual(browser.uncaught(), [])

    def test_a_module_that_does_not_come_is_said_to_be_missing(self):
        without_module = serve_copy(self, os.environ["LIGHTING_SITE"],
                                    leave_out=("lighting.wasm",))
        # (how it fails, the site, the URLs the browser refuses to load)
        ways = (("the network fails it", self.site, ["*/lighting.wasm"]),
                ("the server has none", without_module, []))
        for way, site, blocked in ways:
            with self.subTest(way):
                browser = Browser()
                self.addCleanup(browser.close)
                browser.cdp("Network.enable")
                browser.cdp("Network.setBlockedURLs", urls=blocked)
                browser.open(site.url)
                text = wait_for(lambda: self.shown_text(browser), "the page's words")
                self.assertIn("The page could not load its program", text)
                self.assertIn("Start again", text, "a new load may help")
                self.assertEqual(browser.uncaught(), [])

    def test_without_javascript_the_page_says_so(self):
        browser = Browser()
        self.addCleanup(browser.close)
        browser.cdp("Emulation.setScriptExecutionDisabled", value=True)
        browser.open(self.site.url)
        # DevTools reads the page even where its own scripts do not run.
        shown = browser.cdp("Runtime.evaluate", expression="document.body.innerText")
        self.assertIn("This page runs its program with JavaScript, which is turned off",
                      shown["result"]["value"])
        self.assertEqual(browser.uncaught(), [])


if __name__ == "__main__":
    unittest.main()
