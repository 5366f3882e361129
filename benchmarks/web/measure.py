# SPDX-License-Identifier: MIT
"""The web page's figures in headless Chromium: its weight (the four files
of code a first visit loads, gzipped), its time to the first frame, how often that frame is held
back, and the script time of its steady frames, each against the floor (a
hand-written plain WebGL page drawing the same lit cube, in FLOOR) and a
page of the same toolchain that only clears its canvas (in CLEAR_ONLY).
Each load is a first visit (no cache, the origin's data cleared, so no
service worker); the pages alternate, and medians are compared.

Usage: measure.py SITE FLOOR CLEAR_ONLY [--runs N] [--steady-runs N]"""
import argparse
import gzip
import os
import statistics
import time

from headless import Browser, Site, wait_for

# The first frame: the animation frame after the first call that draws on
# the canvas (every page clears first), timed from the start of navigation;
# and the frame after it, to tell a first frame held back.
FIRST_FRAME_PROBE = """
(function () {
  var clear = WebGLRenderingContext.prototype.clear;
  WebGLRenderingContext.prototype.clear = function (mask) {
    if (window.firstClear === undefined) {
      window.firstClear = performance.now();
      requestAnimationFrame(function () { window.firstFrame = performance.now(); });
    }
    return clear.call(this, mask);
  };
})();
"""
HELD_BACK_MS = 30  # from the first clear to the next frame
STEADY_WARM_UP, STEADY_FRAMES = 30, 240

PAGES = ("program", "floor", "clear only")
# What a first visit runs: the program's script and module, the notices
# run before it, and the service worker.
SCRIPTS = ("lighting.js", "lighting.wasm", "notices.js", "service-worker.js")


def gzipped(path):
    with open(path, "rb") as f:
        return len(gzip.compress(f.read(), compresslevel=9))


def first_visit(browser, site):
    """Opens the site as a first visit: (first frame, first clear to it), ms."""
    browser.cdp("Storage.clearDataForOrigin", origin=site.url.rstrip("/"),
                storageTypes="all")
    browser.open(site.url)
    times = wait_for(lambda: browser.js(
        "return window.firstFrame && [window.firstFrame, window.firstClear];"),
        f"the first frame at {site.url}", timeout=20)
    return times[0], times[0] - times[1]


def script_ms_per_frame(browser):
    """Main-thread script time per frame of the page open, its first frames
    past."""
    browser.wait_for_frames(STEADY_WARM_UP)

    def script_seconds():
        metrics = browser.cdp("Performance.getMetrics")["metrics"]
        return next(m["value"] for m in metrics if m["name"] == "ScriptDuration")

    before = script_seconds()
    browser.wait_for_frames(STEADY_FRAMES, timeout=60)
    return (script_seconds() - before) * 1000 / STEADY_FRAMES


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site")
    parser.add_argument("floor")
    parser.add_argument("clear_only")
    parser.add_argument("--runs", type=int, default=101)
    parser.add_argument("--steady-runs", type=int, default=11)
    args = parser.parse_args()

    weights = [gzipped(os.path.join(args.site, name)) for name in SCRIPTS]
    floor_weight = sum(gzipped(os.path.join(args.floor, name))
                       for name in ("index.html", "floor.js"))
    print("| figure | page | result | goal |")
    print("|---|---|---|---|")
    each = ", ".join(f"{name} {weight / 1024:.1f}" for name, weight in zip(SCRIPTS, weights))
    print(f"| weight: {' + '.join(SCRIPTS)}, gzip -9 | the floor page: {floor_weight / 1024:.1f} KB "
          f"| {sum(weights) / 1024:.1f} KB ({each}) | at most 16 KB |")

    sites = dict(zip(PAGES, (Site(args.site), Site(args.floor), Site(args.clear_only))))
    browser = Browser(400, 300)
    first = {page: [] for page in PAGES}
    held = {page: [] for page in PAGES}
    steady = {page: [] for page in PAGES}
    started = time.monotonic()
    try:
        browser.cdp("Network.enable")
        browser.cdp("Network.setCacheDisabled", cacheDisabled=True)
        browser.cdp("Performance.enable")
        browser.cdp("Page.addScriptToEvaluateOnNewDocument", source=FIRST_FRAME_PROBE)
        for run in range(max(args.runs, args.steady_runs)):
            for page, site in sites.items():
                frame, wait = first_visit(browser, site)
                if run < args.runs:
                    first[page].append(frame)
                    held[page].append(wait)
                if run < args.steady_runs:
                    steady[page].append(script_ms_per_frame(browser))
    finally:
        browser.close()
        for site in sites.values():
            site.close()

    median = {page: statistics.median(first[page]) for page in PAGES}
    for baseline, goal in (("floor", "at most 1.0"), ("clear only", "")):
        print(f"| first frame, median of {args.runs} first visits | the program against {baseline} | "
              f"{median['program'] / median[baseline]:.2f} ({median['program']:.1f} ms against "
              f"{median[baseline]:.1f} ms) | {goal} |")
    for page in PAGES:
        count = sum(wait > HELD_BACK_MS for wait in held[page])
        goal = "0" if page == "program" else ""
        print(f"| first frames held back (over {HELD_BACK_MS} ms from the first clear to the next "
              f"frame) | {page} | {count} of {args.runs} (median wait "
              f"{statistics.median(held[page]):.1f} ms) | {goal} |")
    script = {page: statistics.median(steady[page]) for page in PAGES}
    print(f"| steady frame: main-thread script time, median of {args.steady_runs} loads of "
          f"{STEADY_FRAMES} frames | the program against floor | "
          f"{script['program'] - script['floor']:+.3f} ms ({script['program']:.3f} ms against "
          f"{script['floor']:.3f} ms; clear only {script['clear only']:.3f} ms) | at most +0.01 ms |")
    print(f"({time.monotonic() - started:.0f} s)")


if __name__ == "__main__":
    main()
