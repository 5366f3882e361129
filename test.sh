#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Windows program (MinGW-w64) and the arm64 one (cross-built),
# then builds and runs every test, the Windows program's under Wine among
# them, then all of them again built with AddressSanitizer and
# UndefinedBehaviorSanitizer, with short fuzzing runs, then the web page's tests in headless Chromium; exits non-zero on
# any failure.
set -euo pipefail
cd "$(dirname "$0")"  # setup.sh's functions build in the checkout
# shellcheck source=scripts/setup.sh
source scripts/setup.sh
install_test_packages
# Before build/: the tests there run build-windows/lighting.exe and
# build-arm64/lighting. Both are an x86-64 host's: Wine runs the x86-64
# Windows program there only, and an arm64 machine's own build is arm64.
x86_64=false
[[ "$(uname -m)" == x86_64 ]] && x86_64=true
if $x86_64; then
  build_windows
  build_arm64
fi
build_preset default
build_sanitized

status=0
ctest --preset default -j "$(nproc)" || status=1
if $x86_64; then
  ctest --preset arm64 -j "$(nproc)" || status=1  # under qemu-aarch64
fi
ctest --preset sanitize -j "$(nproc)" || status=1
# The web page last: a failure there holds back none of the above.
if build_web; then
  ctest --preset web -j "$(nproc)" || status=1
else
  echo "test.sh: the web page did not build" >&2
  status=1
fi
exit $status
