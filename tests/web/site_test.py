# SPDX-License-Identifier: MIT
"""The site as a web app, in headless Chromium: installable from its
manifest, kept by its service worker for visits with no network, replaced
by a new build on the next visit, and held to its Content-Security-Policy.
Each test serves the site on an origin of its own (a fresh port), so that
no service worker of another test answers. LIGHTING_SITE names the site's
folder."""
import io
import json
import os
import shutil
import subprocess
import sys
import unittest
import urllib.parse

from PIL import Image
from selenium.common.exceptions import WebDriverException

import cube_model
from headless import Browser, Site, serve_copy, wait_for

PAGE_SOURCES = os.path.join(os.path.dirname(__file__), "..", "..", "platform", "web")
TITLE = "15 - Lighting"
NEW_TITLE = TITLE + " (new)"


class SiteTestCase(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.browser = Browser(400, 300)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()

    def serve(self):
        site = Site(os.environ["LIGHTING_SITE"])
        self.addCleanup(site.close)
        return site

    def visit(self, url):
        """Opens the page and waits until the service worker has it."""
        self.browser.open(url)
        self.browser.wait_for_look("the grey cube", cube_model.is_grey, window=True)
        wait_for(lambda: self.browser.js(
            "return !!navigator.serviceWorker.controller;"), "the service worker")

    def fetch(self, url):
        """The bytes at url, as the page fetches them."""
        data = self.browser.driver.execute_async_script(
            "var done = arguments[1];"
            "fetch(arguments[0]).then(function (r) { return r.arrayBuffer(); })"
            ".then(function (b) { done(Array.from(new Uint8Array(b))); });", url)
        return bytes(data)


class InstallTest(SiteTestCase):
    def test_the_manifest_names_the_app_and_its_icons_and_it_installs(self):
        site = self.serve()
        self.visit(site.url)
        self.assertEqual(self.browser.cdp("Page.getInstallabilityErrors"),
                         {"installabilityErrors": []})
        answer = self.browser.cdp("Page.getAppManifest")
        self.assertEqual(answer["errors"], [])
        manifest = json.loads(answer["data"])
        self.assertEqual((manifest["name"], manifest["short_name"]), (TITLE, "Lighting"))
        self.assertEqual((manifest["start_url"], manifest["display"]), (".", "standalone"))
        kinds = []
        for icon in manifest["icons"]:
            url = urllib.parse.urljoin(answer["url"], icon["src"])
            image = Image.open(io.BytesIO(self.fetch(url))).convert("RGBA")
            self.assertEqual(f"{image.width}x{image.height}", icon["sizes"], icon["src"])
            purpose = icon.get("purpose", "any")
            kinds.append((icon["sizes"], purpose))
            if purpose == "maskable":
                self.assert_maskable(image, icon["src"])
        self.assertEqual(sorted(kinds), [("192x192", "any"), ("512x512", "any"),
                                         ("512x512", "maskable")])

    def assert_maskable(self, image, name):
        """Opaque to every edge, as a mask may cut it anywhere, and the
        cube (whatever is not the background) inside the safe zone: the
        circle of 80% of the side around the centre."""
        side = image.width
        background = image.getpixel((0, 0))
        self.assertEqual(background[3], 255, f"{name}: its corner is not opaque")
        outside, drawn = [], 0
        for y in range(side):
            for x in range(side):
                pixel = image.getpixel((x, y))
                drawn += pixel != background
                if pixel[3] != 255:
                    outside.append(("transparent", x, y))
                elif pixel != background and (
                        (x + 0.5 - side / 2) ** 2 + (y + 0.5 - side / 2) ** 2 > (0.4 * side) ** 2):
                    outside.append(("drawn outside the safe zone", x, y))
        self.assertEqual(outside[:3], [], name)
        self.assertGreater(drawn, 0.1 * side * side, f"{name}: no cube")


class OfflineTest(SiteTestCase):
    def test_after_a_first_visit_the_page_starts_with_the_server_gone(self):
        site = self.serve()
        self.visit(site.url + "?-iconic")
        site.close()
        for address in (site.url, site.url + "index.html?two+words"):
            with self.subTest(address):
                self.browser.open(address)
                self.browser.wait_for_look("the grey cube, offline", cube_model.is_grey, window=True)
                self.assertEqual(self.browser.driver.title, TITLE)


def build_new_version(folder):
    """The site in folder built again, by the same build step, from a page
    titled NEW_TITLE."""
    with open(os.path.join(PAGE_SOURCES, "index.html"), encoding="utf-8") as f:
        page = f.read().replace(f"<title>{TITLE}</title>", f"<title>{NEW_TITLE}</title>")
    source = os.path.join(folder, "new-index.html")
    with open(source, "w", encoding="utf-8") as f:
        f.write(page)
    subprocess.run([sys.executable, os.path.join(PAGE_SOURCES, "make_site.py"), source,
                    os.path.join(PAGE_SOURCES, "service-worker.js"),
                    os.path.join(PAGE_SOURCES, "notices.js"), folder], check=True)
    os.remove(source)


class NewVersionTest(SiteTestCase):
    def test_a_new_build_replaces_the_kept_site_on_the_next_visit(self):
        site = serve_copy(self, os.environ["LIGHTING_SITE"])
        self.visit(site.url)
        old = self.browser.js("return caches.keys();")
        build_new_version(site.folder)
        self.browser.open(site.url)
        wait_for(lambda: self.browser.driver.title == NEW_TITLE, "the new page")
        self.browser.wait_for_look("the grey cube", cube_model.is_grey, window=True)
        kept = wait_for(lambda: (lambda keys: keys != old and len(keys) == 1 and keys)(
            self.browser.js("return caches.keys();")), "the old version's cache to go")
        self.assertNotEqual(kept, old)

    def test_a_worker_that_takes_over_the_page_it_has_already_does_not_load_it_again(self):
        # As when a first visit's worker, still installing when the next
        # visit began, claims that page while its script runs: the page
        # then already has the worker that the event it is told of names.
        # That moment cannot be timed from here, so the event is sent by
        # hand, a stand-in at that seam.
        site = self.serve()
        self.visit(site.url)
        self.browser.open(site.url)
        self.browser.wait_for_look("the grey cube", cube_model.is_grey, window=True)
        loads_again = self.browser.js("""
            var leaving = false;
            addEventListener('beforeunload', function () { leaving = true; });
            navigator.serviceWorker.dispatchEvent(new Event('controllerchange'));
            return leaving;""")
        self.assertFalse(loads_again)


# Another page and another app beside the site on its origin, as on a
# school's server or under one user's project pages: a page of its own at
# the root, an app with a cache of its own, and a second copy of the site
# in a folder.
OTHER_PAGE = ("<!DOCTYPE html><html lang='en'><head><meta charset='utf-8'>"
              "<title>Another page</title></head><body><p>Another page</p></body></html>")
OTHER_CACHE = "another app"
KEEP_OTHER_CACHE = f"""
    return caches.open('{OTHER_CACHE}').then(function (cache) {{
      return cache.put('/another-app/data', new Response('kept'));
    }}).then(function () {{ return true; }});"""
READ_OTHER_CACHE = f"""
    return caches.has('{OTHER_CACHE}').then(function (has) {{
      return has && caches.open('{OTHER_CACHE}').then(function (cache) {{
        return cache.match('/another-app/data');
      }}).then(function (kept) {{ return kept ? kept.text() : null; }});
    }});"""


# Caches named as the site's releases before named theirs, after the
# version alone: one holding the site's page, one another app's.
EARLIER_OWN = "0123456789abcdef"
EARLIER_OTHER = "fedcba9876543210"


def keep_as_earlier_release(name, page):
    return f"""
        return caches.open('{name}').then(function (cache) {{
          return cache.put('{page}', new Response('an earlier page'));
        }}).then(function () {{ return true; }});"""


class NeighboursTest(SiteTestCase):
    def caches(self):
        return set(self.browser.js("return caches.keys();"))

    def assert_neighbours_kept(self, second, when):
        with self.subTest(f"another app's cache, {when}"):
            self.assertEqual(self.browser.js(READ_OTHER_CACHE), "kept")
        with self.subTest(f"the second copy's cache, {when}"):
            self.assertLessEqual(second, self.caches())

    def assert_other_page_is_not_the_cube(self, site, when, online=True):
        with self.subTest(f"another page, {when}"):
            if online:
                self.browser.open(site.url + "other.html")
                self.assertEqual(self.browser.driver.title, "Another page")
            else:  # the network's answer: an error page, or the browser's own
                try:  # cache; another test's server may even have the port now
                    self.browser.open(site.url + "other.html")
                except WebDriverException:
                    pass
                self.assertNotIn(self.browser.driver.title, (TITLE, NEW_TITLE))

    def test_the_site_keeps_to_its_own_page_and_caches_beside_others(self):
        site = serve_copy(self, os.environ["LIGHTING_SITE"])
        shutil.copytree(os.environ["LIGHTING_SITE"], os.path.join(site.folder, "second"))
        with open(os.path.join(site.folder, "other.html"), "w", encoding="utf-8") as f:
            f.write(OTHER_PAGE)
        self.browser.open(site.url + "other.html")
        self.assertTrue(self.browser.js(KEEP_OTHER_CACHE))
        # What a release before kept: its cache named after its version
        # alone, holding the page; and another app's cache named alike.
        self.assertTrue(self.browser.js(keep_as_earlier_release(EARLIER_OWN, site.url)))
        self.assertTrue(self.browser.js(keep_as_earlier_release(
            EARLIER_OTHER, site.url + "another-app/")))
        self.visit(site.url + "second/")
        second = self.caches() - {OTHER_CACHE, EARLIER_OWN, EARLIER_OTHER}
        self.assertTrue(second, "the second copy keeps nothing")

        self.visit(site.url)
        self.assert_neighbours_kept(second, "after a visit")
        wait_for(lambda: EARLIER_OWN not in self.caches(), "the earlier release's cache to go")
        self.assertIn(EARLIER_OTHER, self.caches())
        second |= {EARLIER_OTHER}
        first = self.caches() - second - {OTHER_CACHE}
        self.assertEqual(len(first), 1, "the site's own cache")
        self.assert_other_page_is_not_the_cube(site, "after a visit")

        build_new_version(site.folder)
        self.browser.open(site.url)
        wait_for(lambda: self.browser.driver.title == NEW_TITLE, "the new page")
        wait_for(lambda: len(self.caches() - second - first - {OTHER_CACHE}) == 1
                 and not self.caches() & first, "the new version's cache in the old one's place")
        self.assert_neighbours_kept(second, "after an update")
        self.assert_other_page_is_not_the_cube(site, "after an update")

        site.close()
        for address, title in ((site.url, NEW_TITLE), (site.url + "second/", TITLE)):
            self.browser.open(address)
            self.browser.wait_for_look(f"the cube at {address}, offline", cube_model.is_grey,
                                       window=True)
            self.assertEqual(self.browser.driver.title, title)
        self.assert_neighbours_kept(second, "offline")
        self.assert_other_page_is_not_the_cube(site, "offline", online=False)

# (what, script that tries it and returns what it got)
FORBIDDEN = (
    ("an inline script", """
        var s = document.createElement('script');
        s.textContent = 'window.ran = true;';
        document.body.appendChild(s);
        return window.ran === true;"""),
    # Later, from the page's own task: DevTools' evaluation may eval.
    ("eval", """
        return new Promise(function (done) {
          setTimeout(function () {
            try { done(eval('true')); } catch (e) { done(false); }
          });
        });"""),
    ("an inline style", """
        var s = document.createElement('style');
        s.textContent = 'body { margin: 7px; }';
        document.head.appendChild(s);
        return getComputedStyle(document.body).marginTop === '7px';"""),
    ("a script of another origin", """
        var s = document.createElement('script');
        s.src = 'http://localhost:' + location.port + '/lighting.js';
        document.body.appendChild(s);
        return new Promise(function (done) {
          s.onload = function () { done(true); };
          s.onerror = function () { done(false); };
        });"""),
)


class ContentSecurityPolicyTest(SiteTestCase):
    def test_the_page_loads_with_a_clean_console(self):
        site = self.serve()
        self.browser.console()  # what earlier pages wrote
        self.visit(site.url)
        self.browser.wait_for_frames(3)
        self.assertEqual(self.browser.console(), [])

    def test_what_the_policy_forbids_is_refused_and_reported(self):
        site = self.serve()
        self.visit(site.url)
        for what, attempt in FORBIDDEN:
            with self.subTest(what):
                self.browser.js("window.violations = [];"
                                "document.addEventListener('securitypolicyviolation',"
                                "  function (e) { violations.push(e.effectiveDirective); });")
                self.assertFalse(self.browser.js(attempt), f"{what} ran")
                wait_for(lambda: self.browser.js("return violations.length;"),
                         f"{what} reported")


if __name__ == "__main__":
    unittest.main()
