# SPDX-License-Identifier: MIT
"""What the page asks of WebGL, in headless Chromium: the first frame drawn
in the task that starts the program, before any animation frame, and a
turning frame making only the calls that frame needs (the uniforms that
changed, no vertex upload, no flush). LIGHTING_SITE names the site's
folder."""
import os
import unittest

from headless import Browser, Site, wait_for

# Counts each WebGL call and animation frame, and notes how many animation
# frames had run when the first draw came.
PROBE = """
(function () {
  window.calls = {};
  window.frames = 0;
  var proto = WebGLRenderingContext.prototype;
  Object.getOwnPropertyNames(proto).forEach(function (name) {
    var call = Object.getOwnPropertyDescriptor(proto, name).value;
    if (typeof call !== 'function' || name === 'constructor') return;
    proto[name] = function () {
      calls[name] = (calls[name] || 0) + 1;
      if (name === 'drawArrays' && window.framesBeforeFirstDraw === undefined)
        window.framesBeforeFirstDraw = frames;
      return call.apply(this, arguments);
    };
  });
  var request = window.requestAnimationFrame;
  window.requestAnimationFrame = function (callback) {
    return request.call(window, function (time) {
      ++frames;
      callback(time);
    });
  };
})();
"""
# A frame of the turning grey cube: one clear; per face (six), its draw,
# its normal already in a buffer as its vertices are; the modelview matrix
# and the normal matrix made from it.
TURNING_FRAME = {"clear": 1, "drawArrays": 6,
                 "uniformMatrix4fv": 1, "uniformMatrix3fv": 1}
COUNTED_FRAMES = 20


class DrawCallsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.site = Site(os.environ["LIGHTING_SITE"])
        cls.browser = Browser(400, 300)
        cls.browser.cdp("Page.addScriptToEvaluateOnNewDocument", source=PROBE)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.site.close()

    def setUp(self):
        self.browser.open(self.site.url)
        wait_for(lambda: self.browser.js("return window.frames > 5;"), "the page's frames")

    def test_the_first_frame_is_drawn_before_any_animation_frame(self):
        self.assertEqual(self.browser.js("return window.framesBeforeFirstDraw;"), 0)

    def test_a_turning_frame_makes_only_the_calls_it_needs(self):
        # Counted from the start of a frame to the start of another.
        counted = self.browser.driver.execute_async_script("""
            var left = arguments[0], done = arguments[arguments.length - 1];
            requestAnimationFrame(function start() {
              var before = Object.assign({}, calls);
              requestAnimationFrame(function count() {
                if (--left > 0) return requestAnimationFrame(count);
                var made = {};
                for (var name in calls)
                  if (calls[name] !== (before[name] || 0)) made[name] = calls[name] - (before[name] || 0);
                done(made);
              });
            });""", COUNTED_FRAMES)
        self.assertEqual(counted, {name: count * COUNTED_FRAMES
                                   for name, count in TURNING_FRAME.items()})


if __name__ == "__main__":
    unittest.main()
