# SPDX-License-Identifier: MIT
"""Lighthouse's performance score of the site, on its desktop and mobile
presets: the median of several runs (the score varies with the machine's
load, as Lighthouse's documentation warns), with the largest paint and the
total blocking time of the median run. LIGHTING_AUDITS names the
node_modules folder of the pinned Lighthouse (build-web/audits/).

Usage: lighthouse.py SITE [--runs N]"""
import argparse

from audits import lighthouse
from headless import Site

GOAL = 0.9


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site")
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    site = Site(args.site)
    try:
        print("| preset | performance, median of %d runs | largest paint | total blocking time"
              " | goal |" % args.runs)
        print("|---|---|---|---|---|")
        for preset in ("desktop", "mobile"):
            runs = []
            for _ in range(args.runs):
                report = lighthouse(site.url, preset)
                audits = report["audits"]
                runs.append((report["categories"]["performance"]["score"] or 0,
                             audits["largest-contentful-paint"]["displayValue"],
                             audits["total-blocking-time"]["displayValue"]))
            runs.sort()
            score, paint, blocking = runs[len(runs) // 2]
            print(f"| {preset} | {round(score * 100)} (of {[round(r[0] * 100) for r in runs]})"
                  f" | {paint} | {blocking} | at least {round(GOAL * 100)} |")
    finally:
        site.close()


if __name__ == "__main__":
    main()
