# SPDX-License-Identifier: MIT
"""The web page's figures in headless Chromium: its weight (the four files
of code a first visit loads, gzipped), its time to the first frame, how
often that frame is held back, and the script time of its steady frames,
each against the floor (a hand-written plain WebGL page drawing the same
lit cube, in FLOOR) and a page of the same toolchain that only clears its
canvas (in CLEAR_ONLY). Each load is a first visit (no cache, the origin's
data cleared, so no service worker); the pages alternate, and medians
are compared. The steady frame is also timed with the program and the
floor in one document, drawing in the same animation frames
(same_frame_steady).

Usage: measure.py SITE FLOOR CLEAR_ONLY [--runs N] [--steady-runs N]
                  [--same-frame-pairs N]"""
import argparse
import gzip
import os
import statistics
import tempfile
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

# The steady frame, both pages side by side in one document (same-origin
# frames), each drawing in every animation frame: whatever else the
# machine runs at a moment weighs on both alike, where loads a few seconds
# apart differ by more than the pages do (docs/performance.md). Each page's
# animation frame callbacks are timed with performance.now, fine-grained
# in a cross-origin isolated document; the frame drawing first in a frame
# costs more, so the order swaps every run, and a pair of runs gives one
# difference, the mean of its two.
SAME_FRAME_FRAMES = 600
ISOLATED = (("Cross-Origin-Opener-Policy", "same-origin"),
            ("Cross-Origin-Embedder-Policy", "require-corp"))
CALLBACK_TIMER = """
(function () {
  var request = window.requestAnimationFrame;
  window.callbackMs = 0;
  window.callbacks = 0;
  window.requestAnimationFrame = function (callback) {
    return request.call(window, function (time) {
      var start = performance.now();
      try {
        callback(time);
      } finally {
        window.callbackMs += performance.now() - start;
        ++window.callbacks;
      }
    });
  };
})();
"""
# ?first=floor puts the floor first; run= makes each run's address new.
HOST_PAGE = """<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>both</title>
<style>body { margin: 0; } iframe { border: 0; width: 400px; height: 300px; float: left; }</style>
</head><body><script>
var order = new URLSearchParams(location.search).get('first') === 'floor' ?
    ['floor', 'program'] : ['program', 'floor'];
order.forEach(function (name) {
  var frame = document.createElement('iframe');
  frame.id = name;
  frame.src = name + '/';
  document.body.appendChild(frame);
});
</script></body></html>
"""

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


def same_frame_steady(program, floor, pairs):
    """Each page's script time a frame, drawn beside the other, over
    pairs of runs: ({page: [ms, ...]}, [difference of each pair, ms])."""
    host = tempfile.TemporaryDirectory(prefix="lighting-both-")
    with open(os.path.join(host.name, "index.html"), "w") as f:
        f.write(HOST_PAGE)
    os.symlink(os.path.abspath(program), os.path.join(host.name, "program"))
    os.symlink(os.path.abspath(floor), os.path.join(host.name, "floor"))
    site = Site(host.name, headers=ISOLATED)
    browser = Browser(800, 300)
    read = """return ['program', 'floor'].map(function (name) {
                var page = document.getElementById(name);
                var w = page && page.contentWindow;
                // Before its page, a frame holds an empty document.
                return w && w.callbacks !== undefined ?
                    [w.callbackMs, w.callbacks, w.crossOriginIsolated] : [0, 0, false];
              });"""
    times = {"program": [], "floor": []}
    try:
        browser.cdp("Page.addScriptToEvaluateOnNewDocument", source=CALLBACK_TIMER)
        for run in range(2 * pairs):
            first = ("program", "floor")[run % 2]
            browser.cdp("Storage.clearDataForOrigin", origin=site.url.rstrip("/"),
                        storageTypes="all")
            browser.open(f"{site.url}?first={first}&run={run}")
            wait_for(lambda: all(count >= STEADY_WARM_UP for _, count, _ in browser.js(read)),
                     "both pages' frames", timeout=30)
            before = browser.js(read)
            if not all(isolated for _, _, isolated in before):
                raise RuntimeError("the pages are not cross-origin isolated: "
                                   "performance.now is too coarse to time a frame")
            browser.wait_for_frames(SAME_FRAME_FRAMES, timeout=60)
            after = browser.js(read)
            for page, (ms_before, _, _), (ms_after, _, _) in zip(times, before, after):
                times[page].append((ms_after - ms_before) / SAME_FRAME_FRAMES)
    finally:
        browser.close()
        site.close()
        host.cleanup()
    differences = [program_ms - floor_ms for program_ms, floor_ms in zip(times["program"], times["floor"])]
    return times, [(a + b) / 2 for a, b in zip(differences[::2], differences[1::2])]


def spread(values):
    """The median, quartiles and extremes of values, in ms, as printed."""
    if len(values) < 2:
        return f"{values[0]:+.4f}"
    low, middle, high = statistics.quantiles(values, n=4, method="inclusive")
    return (f"{statistics.median(values):+.4f} (quartiles {low:+.4f} and {high:+.4f}, "
            f"{min(values):+.4f} to {max(values):+.4f})")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site")
    parser.add_argument("floor")
    parser.add_argument("clear_only")
    parser.add_argument("--runs", type=int, default=101)
    parser.add_argument("--steady-runs", type=int, default=11)
    parser.add_argument("--same-frame-pairs", type=int, default=11)
    args = parser.parse_args()
    if min(args.runs, args.steady_runs, args.same_frame_pairs) < 1:
        parser.error("each count of runs is at least 1")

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
        # The same order every run: a first visit right after one to the
        # same page takes longer (docs/performance.md).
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
    loads = [program - floor for program, floor in zip(steady["program"], steady["floor"])]
    print(f"| steady frame: main-thread script time, {args.steady_runs} loads of "
          f"{STEADY_FRAMES} frames each | the program against floor, loaded one after the "
          f"other | {spread(loads)} ms, the median difference of a load and the next "
          f"({script['program']:.3f} ms against {script['floor']:.3f} ms; clear only "
          f"{script['clear only']:.3f} ms) | |")
    same_frame, pairs = same_frame_steady(args.site, args.floor, args.same_frame_pairs)
    beside = {page: statistics.median(times) for page, times in same_frame.items()}
    print(f"| steady frame: script time in the animation frame callbacks, the pages side by "
          f"side, {args.same_frame_pairs} pairs of runs of {SAME_FRAME_FRAMES} frames each | "
          f"the program against floor, in the same frames | {spread(pairs)} ms, the median "
          f"difference of a pair ({beside['program']:.4f} ms against "
          f"{beside['floor']:.4f} ms) | at most +0.01 ms |")
    print(f"({time.monotonic() - started:.0f} s)")


if __name__ == "__main__":
    main()
