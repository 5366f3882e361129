# SPDX-License-Identifier: MIT
"""Finishes the site in SITE from the page and scripts given: index.html
with its Content-Security-Policy (the site's own origin, and the hashes of
the page's inline scripts and style), notices.js, and service-worker.js
with the list of the site's files and a version named after their
contents, so that a new build is a new version to the browsers that keep
the site. The scripts are served without their comment lines and
indentation, which only their readers need.

Usage: make_site.py INDEX_HTML SERVICE_WORKER_JS NOTICES_JS SITE"""
import base64
import hashlib
import os
import re
import sys

# Besides the page itself ("./"), what the service worker keeps.
FILES = ("notices.js", "lighting.js", "lighting.wasm", "manifest.webmanifest",
         "icon.png", "icon-192.png", "icon-512.png", "icon-maskable.png")


def source_hashes(tag, page):
    return " ".join(
        "'sha256-" + base64.b64encode(hashlib.sha256(text.encode()).digest()).decode() + "'"
        for text in re.findall(rf"<{tag}>(.*?)</{tag}>", page, re.DOTALL))


def served(script):
    return "".join(line.strip() + "\n" for line in script.splitlines()
                   if line.strip() and not line.strip().startswith("//"))


def content_security_policy(page):
    # WebAssembly compiles only with 'wasm-unsafe-eval' where scripts may
    # not eval.
    return ("default-src 'self'; "
            f"script-src 'self' 'wasm-unsafe-eval' {source_hashes('script', page)}; "
            f"style-src 'self' {source_hashes('style', page)}; "
            "object-src 'none'; base-uri 'self'; form-action 'self'")


def main(index_html, service_worker_js, notices_js, site):
    with open(notices_js, encoding="utf-8") as f:
        notices = served(f.read())
    with open(os.path.join(site, "notices.js"), "w", encoding="utf-8") as f:
        f.write(notices)
    with open(index_html, encoding="utf-8") as f:
        page = f.read()
    page = page.replace("@CONTENT_SECURITY_POLICY@", content_security_policy(page))
    version = hashlib.sha256(page.encode())
    for name in FILES:
        with open(os.path.join(site, name), "rb") as f:
            version.update(name.encode() + b"\0" + f.read())
    with open(service_worker_js, encoding="utf-8") as f:
        worker = served(f.read())
    worker = (worker.replace("@SITE_VERSION@", version.hexdigest()[:16])
              .replace("@SITE_FILES@", ", ".join(f"'{n}'" for n in ("./",) + FILES)))
    for name, text in (("index.html", page), ("service-worker.js", worker)):
        with open(os.path.join(site, name), "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__.splitlines()[-1])
    main(*sys.argv[1:])
