# SPDX-License-Identifier: MIT
"""The page's own heap in headless Chromium, as heap_probe.cpp asks it:
blocks aligned and apart, freed blocks given again (a context lost and
restored a thousand times takes no more of the heap than once),
realloc and calloc as C has them, and null, not a crash, when the memory
is used up. LIGHTING_PROBE_SITE names the folder that holds
"heap/index.html"."""
import unittest

from headless import wait_for
from page_test import SiteTestCase

# What the probe prints: (its line's start, what follows it)
ANSWERS = (
    ("misaligned", "0"),
    ("overwritten", "0"),
    ("addresses", "2"),
    ("realloc kept", "yes"),
    ("calloc zeroed", "yes"),
    ("calloc overflow null", "yes"),
    ("huge null", "yes"),
    ("exhausted null", "yes"),
    ("served again", "yes"),
)


class HeapTest(SiteTestCase):
    site_variable = "LIGHTING_PROBE_SITE"

    def test_heap_answers_as_malloc_does(self):
        self.browser.open(self.site.url + "heap/index.html")
        lines = []

        def printed_to_the_end():
            lines[:] = self.browser.js("return probeLines;")
            return "end" in lines

        try:
            wait_for(printed_to_the_end, "the probe's last line")
        except AssertionError:
            self.fail(f"the probe printed only {lines}")
        answers = dict(line.rsplit(" ", 1) for line in lines if line != "end")
        for question, answer in ANSWERS:
            with self.subTest(question):
                self.assertEqual(answers.get(question), answer)


if __name__ == "__main__":
    unittest.main()
