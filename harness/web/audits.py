# SPDX-License-Identifier: MIT
"""The site audited as the web's own tools audit it: Lighthouse, run on
its own headless Chromium, and axe-core, run in a page a Browser has open.
Both come from npm, pinned by package-lock.json beside this file;
LIGHTING_AUDITS names the node_modules folder they were installed in
(scripts/setup.sh's install_web_audits)."""
import json
import os
import subprocess
import tempfile

from headless import HEADLESS_FLAGS, chromium, patient, sandbox_flags

CATEGORIES = ("performance", "accessibility", "best-practices", "seo")


def _modules():
    folder = os.environ.get("LIGHTING_AUDITS", "")
    if not os.path.isdir(os.path.join(folder, "lighthouse")):
        raise RuntimeError(f"no Lighthouse in LIGHTING_AUDITS ({folder!r}): "
                           "scripts/setup.sh's install_web_audits installs it")
    return folder


def lighthouse(url, preset, timeout=240):
    """Lighthouse's report on url as a dict, for the "desktop" or "mobile"
    preset (the latter its default: a phone, throttled)."""
    cli = os.path.join(_modules(), "lighthouse", "cli", "index.js")
    with tempfile.TemporaryDirectory(prefix="lighting-lighthouse-") as folder:
        report = os.path.join(folder, "report.json")
        flags = " ".join((*HEADLESS_FLAGS, *sandbox_flags()))
        command = ["node", cli, url, "--quiet", "--output=json", f"--output-path={report}",
                   "--only-categories=" + ",".join(CATEGORIES), f"--chrome-flags={flags}"]
        if preset == "desktop":
            command.append("--preset=desktop")
        environment = dict(os.environ, CHROME_PATH=chromium(), TMPDIR=folder)
        run = subprocess.run(command, env=environment, capture_output=True, text=True,
                             timeout=patient(timeout))
        if run.returncode != 0 or not os.path.exists(report):
            raise AssertionError(f"Lighthouse failed ({run.returncode}): {run.stderr[-2000:]}")
        with open(report, encoding="utf-8") as f:
            return json.load(f)


def failed_audits(report, category):
    """The scored audits of a category that did not pass, with what they
    say."""
    audits = report["audits"]
    return {ref["id"]: audits[ref["id"]].get("displayValue") or audits[ref["id"]]["title"]
            for ref in report["categories"][category]["auditRefs"]
            if ref["weight"] > 0 and audits[ref["id"]]["score"] not in (None, 1)}


def axe_violations(browser):
    """axe-core's violations on the page browser has open, as (rule, impact,
    the elements' selectors)."""
    with open(os.path.join(_modules(), "axe-core", "axe.min.js"), encoding="utf-8") as f:
        source = f.read()
    browser.js(source)
    browser.driver.set_script_timeout(patient(60))
    results = browser.driver.execute_async_script(
        "var done = arguments[arguments.length - 1];"
        "axe.run(document).then(function (r) { done(r.violations); },"
        "                       function (e) { done(String(e)); });")
    if isinstance(results, str):
        raise AssertionError(f"axe-core failed: {results}")
    return [(v["id"], v["impact"], [n["target"] for n in v["nodes"]]) for v in results]
