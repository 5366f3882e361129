# SPDX-License-Identifier: MIT
"""The site as the web's audits see it: axe-core finds nothing wrong with
the page with its menu closed, open, paused or after the end, and
Lighthouse scores it in full for accessibility and best practices, at
least 95 for search engines, and scores its performance, as a desktop and
as a phone (benchmarks/web/lighthouse.py measures that score). LIGHTING_SITE names the site's folder; LIGHTING_AUDITS the
node_modules folder of the pinned Lighthouse and axe-core."""
import os
import unittest

from audits import axe_violations, failed_audits, lighthouse
from headless import Site, wait_for
from keyboard_test import KeyboardTestCase

class AxeTest(KeyboardTestCase):
    def test_no_violation_closed_open_paused_or_after_the_end(self):
        def open_menu():
            self.open_by_key()

        def pause():
            self.press("Escape")
            self.wait_until_closed()
            self.browser.driver.find_element("id", "pause").click()

        def end():
            self.open_by_key()
            self.press("End")
            self.press("Enter")
            wait_for(self.ended_text, "the page to say it has ended")

        for state, reach in (("the menu closed", lambda: None), ("the menu open", open_menu),
                             ("paused", pause), ("after the end", end)):
            with self.subTest(state):
                reach()
                self.assertEqual(axe_violations(self.browser), [])


class LighthouseTestCase(unittest.TestCase):
    """Lighthouse's scores that do not hang on the machine's speed; its
    performance score, which does, is benchmarks/web/lighthouse.py's to
    measure: here it need only be scored (a largest paint it can see)."""

    preset = None

    @classmethod
    def setUpClass(cls):
        cls.site = Site(os.environ["LIGHTING_SITE"])

    @classmethod
    def tearDownClass(cls):
        cls.site.close()

    def check_scores(self):
        report = lighthouse(self.site.url, self.preset)
        scores = {name: c["score"] for name, c in report["categories"].items()}
        for category, least in (("accessibility", 1), ("best-practices", 1), ("seo", 0.95)):
            with self.subTest(category):
                self.assertGreaterEqual(scores[category] or 0, least,
                                        f"{failed_audits(report, category)}")
        self.assertIsNotNone(scores["performance"], "performance not scored: "
                             f"{failed_audits(report, 'performance')}")
        self.assertEqual(largest_paint(report), "<h1>", "the largest paint")


def largest_paint(report):
    """The start tag of the element Lighthouse saw as the largest paint."""
    details = report["audits"]["largest-contentful-paint-element"].get("details", {})
    for table in details.get("items", []):
        for item in table.get("items", []):
            if "node" in item:
                return item["node"]["snippet"]
    return None


class LighthouseDesktopTest(LighthouseTestCase):
    preset = "desktop"

    def test_the_scores_on_a_desktop(self):
        self.check_scores()


class LighthouseMobileTest(LighthouseTestCase):
    preset = "mobile"

    def test_the_scores_on_a_phone(self):
        self.check_scores()


if __name__ == "__main__":
    unittest.main()
