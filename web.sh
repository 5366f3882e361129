#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the program as a web page into build-web/site/ (the page, the .js
# and the .wasm: a static folder anyone can host) and serves it on
# http://127.0.0.1:8080/ (PORT= to change); with --build, only builds.
# With no display, it first takes screenshots of the page's two looks in
# headless Chromium.
set -euo pipefail
cd "$(dirname "$0")"  # setup.sh's functions build in the checkout
# shellcheck source=scripts/setup.sh
source scripts/setup.sh
install_packages cmake make   # emcmake's; build_web installs the rest

case "${1:-}" in
  "") serve=true ;;
  --build) serve=false ;;
  *) echo "usage: web.sh [--build]" >&2; exit 2 ;;
esac
build_web
site=$PWD/build-web/site
echo "the site is in $site"
$serve || exit 0

if [[ -z "${DISPLAY:-}" ]]; then
  echo "no DISPLAY: taking screenshots in headless Chromium"
  PYTHONPATH=harness/web "$debian_python" tools/web/showcase.py "$site" build-web/screenshots
  echo "screenshots are in $PWD/build-web/screenshots"
fi
port=${PORT:-8080}
echo "serving it on http://127.0.0.1:$port/ (Ctrl-C stops)"
exec "$debian_python" -m http.server --bind 127.0.0.1 --directory "$site" "$port"
