# SPDX-License-Identifier: MIT
"""Screenshots of the web page in headless Chromium: the grey cube, its
menu, and the coloured faces. Usage: showcase.py SITE_FOLDER OUT_FOLDER"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "harness", "web"))
from headless import Browser, Site  # noqa: E402


def main(site_folder, out):
    os.makedirs(out, exist_ok=True)
    site, browser = Site(site_folder), Browser(400, 300)
    try:
        browser.open(site.url)
        time.sleep(1.5)
        browser.screenshot().save(os.path.join(out, "grey.png"))
        browser.click(200, 150)
        time.sleep(0.5)
        browser.screenshot().save(os.path.join(out, "menu.png"))
        entry = browser.driver.find_element("css selector", ".glut-menu-entry")
        rect = entry.rect
        browser.click(rect["x"] + rect["width"] / 2, rect["y"] + rect["height"] / 2)
        time.sleep(1.0)
        browser.screenshot().save(os.path.join(out, "color-material.png"))
    finally:
        browser.close()
        site.close()
    for name in ("grey", "menu", "color-material"):
        print(os.path.join(out, name + ".png"))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
