# SPDX-License-Identifier: MIT
"""Screenshots of the web page in headless Chromium: the grey cube, its
menu, and the coloured faces. Usage: showcase.py SITE_FOLDER OUT_FOLDER"""
import os
import sys

import cube_model
from headless import Browser, Site, wait_for

MENU_GREY = (179, 179, 179)  # the page's menu box; the cube is never this
# Frames from the first drawn to the grey picture: turned by about 30
# degrees about x and 45 about y, three faces in sight.
TURN = 15


def menu_drawn(image):
    return sum(p == MENU_GREY for p in image.getdata()) > 1000


def main(site_folder, out):
    os.makedirs(out, exist_ok=True)
    site, browser = Site(site_folder), Browser(400, 300)
    try:
        browser.open(site.url)
        browser.wait_for_look("the grey cube", cube_model.is_grey, window=True)
        browser.wait_for_frames(TURN)
        browser.screenshot().save(os.path.join(out, "grey.png"))
        browser.click(200, 150)
        entry = wait_for(lambda: browser.driver.find_elements(
            "css selector", ".glut-menu-entry"), "the menu")[0]
        browser.wait_for_look("the menu drawn", menu_drawn).save(
            os.path.join(out, "menu.png"))
        rect = entry.rect
        browser.click(rect["x"] + rect["width"] / 2, rect["y"] + rect["height"] / 2)
        browser.wait_for_look("red, green and blue faces", cube_model.is_colored,
                              window=True)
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
