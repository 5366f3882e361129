# SPDX-License-Identifier: MIT
"""The web page's figures: its weight (the .js and .wasm, gzipped) and its
time to the first frame in headless Chromium, against a page of the same
toolchain that only clears its canvas (the page in CLEAR_ONLY). Each load
is a first visit (no cache); the pages alternate, and medians are compared.

Usage: measure.py SITE CLEAR_ONLY [--runs N]"""
import argparse
import gzip
import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "harness", "web"))
from headless import Browser, Site  # noqa: E402

# The first frame: the animation frame after the first call that draws on
# the canvas (both pages clear first), timed from the start of navigation.
FIRST_FRAME_PROBE = """
(function () {
  var clear = WebGLRenderingContext.prototype.clear;
  WebGLRenderingContext.prototype.clear = function (mask) {
    if (window.firstFrame === undefined) {
      window.firstFrame = null;
      requestAnimationFrame(function () { window.firstFrame = performance.now(); });
    }
    return clear.call(this, mask);
  };
})();
"""


def gzipped(path):
    with open(path, "rb") as f:
        return len(gzip.compress(f.read(), compresslevel=9))


def first_frame_ms(browser, url):
    browser.open(url)
    for _ in range(400):
        value = browser.js("return window.firstFrame;")
        if value:
            return value
        browser.js("return new Promise(function (done) { setTimeout(done, 25); });")
    raise RuntimeError(f"no first frame at {url}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site")
    parser.add_argument("clear_only")
    parser.add_argument("--runs", type=int, default=101)
    args = parser.parse_args()

    weight = sum(gzipped(os.path.join(args.site, name))
                 for name in ("lighting.js", "lighting.wasm"))
    print("| figure | page | ratio or size | goal |")
    print("|---|---|---|---|")
    print(f"| weight: lighting.js + lighting.wasm, gzip -9 | | {weight / 1024:.1f} KB | at most 50 KB |")

    site, clear_only = Site(args.site), Site(args.clear_only)
    browser = Browser(400, 300)
    try:
        browser.cdp("Network.enable")
        browser.cdp("Network.setCacheDisabled", cacheDisabled=True)
        browser.cdp("Page.addScriptToEvaluateOnNewDocument", source=FIRST_FRAME_PROBE)
        times = {"program": [], "clear only": []}
        for _ in range(args.runs):
            times["program"].append(first_frame_ms(browser, site.url))
            times["clear only"].append(first_frame_ms(browser, clear_only.url))
    finally:
        browser.close()
        site.close()
        clear_only.close()
    program = statistics.median(times["program"])
    baseline = statistics.median(times["clear only"])
    print(f"| first frame, median of {args.runs} first visits | the program against clear only | "
          f"{program / baseline:.3f} ({program:.1f} ms against {baseline:.1f} ms) | at most 1.10 |")


if __name__ == "__main__":
    main()
