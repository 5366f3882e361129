# SPDX-License-Identifier: MIT
"""The toolkit's idle pass on the page, set and cleared in every order a
program may: the pass runs once a frame, and the window hears of its
WebGL context being lost and given back once, however often the pass
started again. LIGHTING_PROBE_SITE names the folder that holds
"idle/index.html", a window whose idle callback the test sets."""
import unittest

from headless import wait_for
from page_test import SiteTestCase

# (name, calls: set, clear, or a frame between them; those between two
# frames are made in one task)
ORDERS = (
    ("Set", ("set",)),
    ("SetTwice", ("set", "set")),
    ("ClearedAndSetInOneTask", ("set", "clear", "set")),
    ("ClearedAndSetAFrameLater", ("set", "clear", "frame", "set")),
    ("ClearedFirst", ("clear", "frame", "set")),
    ("ManyTimes", ("set", "clear", "frame", "set", "clear", "frame", "set", "set")),
)
# Frames over which the passes are counted, and by how many they may
# differ from the frames counted (a frame the count began in).
FRAMES = 20
LAG = 2


class IdleTest(SiteTestCase):
    site_variable = "LIGHTING_PROBE_SITE"

    def run_calls(self, calls):
        self.browser.open(self.site.url + "idle/index.html")
        wait_for(lambda: self.browser.js("return window.probeReady === true;"), "the probe")
        # The calls between two frames, in one task.
        for task in " ".join(calls).split("frame"):
            if task.split():
                self.browser.js("arguments[0].forEach(function (on) { Module._probeSetIdle(on); });",
                                [int(call == "set") for call in task.split()])
            self.browser.wait_for_frames(2)

    def listeners(self):
        """How many listeners the canvas has for each context event."""
        canvas = self.browser.cdp("Runtime.evaluate",
                                  expression="document.getElementById('canvas')")
        found = self.browser.cdp("DOMDebugger.getEventListeners",
                                 objectId=canvas["result"]["objectId"])["listeners"]
        return {kind: sum(1 for listener in found if listener["type"] == kind)
                for kind in ("webglcontextlost", "webglcontextrestored")}

    def test_the_pass_and_the_context_listeners_once_whatever_the_order(self):
        for name, calls in ORDERS:
            with self.subTest(name):
                self.run_calls(calls)
                self.assertEqual(self.listeners(),
                                 {"webglcontextlost": 1, "webglcontextrestored": 1})
                passes = self.passes_over_frames(FRAMES)
                self.assertLessEqual(abs(passes - FRAMES), LAG, f"{passes} passes")

    def passes_over_frames(self, frames):
        """The idle passes over that many animation frames, both counted
        in the page: on a busy machine more frames pass between two of
        the test's calls than between two of the page's callbacks."""
        return self.browser.driver.execute_async_script("""
            var left = arguments[0], done = arguments[arguments.length - 1];
            requestAnimationFrame(function () {
              var before = Module._probeIdlePasses();
              function frame() {
                if (--left > 0) requestAnimationFrame(frame);
                else done(Module._probeIdlePasses() - before);
              }
              requestAnimationFrame(frame);
            });""", frames)


if __name__ == "__main__":
    unittest.main()
