# SPDX-License-Identifier: MIT
"""The web entry's stand-ins in headless Chromium: the page's query string
is the command line, decoded, and the module path is the WebAssembly
module's, so that main gets the argument vector it gets on the desktop.
LIGHTING_PROBE_SITE names the folder that holds "a folder/index.html"."""
import unittest

from headless import wait_for
from page_test import SiteTestCase

MODULE = "/a folder/entry_probe.wasm"

# (name, query string, argv[1] or None)
CASES = (
    ("NoQuery", "", None),
    ("EmptyQuery", "?", None),
    ("ToolkitOption", "?-iconic", "-iconic"),
    ("PlusIsASpace", "?two+words", "two words"),
    ("PercentEscapes", "?%22quoted%20words%22", '"quoted words"'),
    ("Utf8", "?w%C3%B6rld+%E2%82%AC", "wörld €"),
    ("EscapedPlus", "?1%2B1", "1+1"),
    ("MalformedEscapeAsTyped", "?100%+sure", "100% sure"),
    ("Fragment", "?a#b", "a"),
    # A NUL ends the command line, as a C string does on the desktop.
    ("EmbeddedNul", "?a%00b", "a"),
)


class EntryTest(SiteTestCase):
    site_variable = "LIGHTING_PROBE_SITE"

    def probe(self, query):
        self.browser.open(self.site.url + "a%20folder/index.html" + query)
        lines = []

        def printed_to_the_end():
            lines[:] = self.browser.js("return probeLines;")
            return any(line.startswith("foreground") for line in lines)

        try:
            wait_for(printed_to_the_end, "the probe's last line")
        except AssertionError:
            self.fail(f"the probe printed only {lines}")
        return lines

    def test_argument_vector_from_the_page_address(self):
        for name, query, argument in CASES:
            with self.subTest(name):
                lines = self.probe(query)
                argv = [line.split(" ", 1)[1] for line in lines
                        if line.startswith("argv[")]
                self.assertEqual(argv, [MODULE] + ([argument] if argument else []))

    def test_no_other_window_is_found_and_the_page_takes_the_focus(self):
        lines = self.probe("")
        self.assertIn("window none", lines)
        self.assertIn("foreground 1", lines)


if __name__ == "__main__":
    unittest.main()
