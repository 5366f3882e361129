#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds and prints every performance figure: the program's (see
# measure.sh, the Windows program's under Wine among them), then the web
# page's (web/measure.py, and Lighthouse's score: web/lighthouse.py).
set -euo pipefail
# The checkout: setup.sh's functions build there, and the paths below are
# its.
cd "$(dirname "$0")/.."
# shellcheck source=scripts/setup.sh
source scripts/setup.sh
install_test_packages
build_windows
build_preset default
benchmarks/measure.sh "$@"
build_web
export PYTHONPATH=$PWD/harness/web   # the web scripts' harness
echo
echo "## The web page in headless Chromium"
"$debian_python" benchmarks/web/measure.py build-web/site \
  build-web/benchmarks/web/floor-site build-web/benchmarks/web/clear-only-site
echo
echo "## Lighthouse's performance score of the web page"
LIGHTING_AUDITS=$PWD/build-web/audits/node_modules \
  "$debian_python" benchmarks/web/lighthouse.py build-web/site
