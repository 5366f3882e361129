#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Windows program (MinGW-w64) and the arm64 one (cross-built),
# then builds and runs every test, the Windows program's under Wine among
# them, then all of them again built with AddressSanitizer and
# UndefinedBehaviorSanitizer, with short fuzzing runs, then the web page's tests in headless Chromium; exits non-zero on
# any failure.
#
# Usage: ./test.sh [--each-tool-once]
# (with --each-tool-once, the same builds, and of the suites only the tests
# of tests/each_tool_once.txt: each tool the installation brought, used once).
set -euo pipefail
cd "$(dirname "$0")"  # setup.sh's functions build in the checkout
case "${1:-}" in
  "") each_tool_once=false ;;
  --each-tool-once) each_tool_once=true ;;
  *) echo "usage: test.sh [--each-tool-once]" >&2; exit 2 ;;
esac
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

# A preset's tests: all of them, or those tests/each_tool_once.txt names
# for it, each of its lines naming one at least.
run_suite() {
  local preset=$1 pattern patterns=()
  if ! $each_tool_once; then
    ctest --preset "$preset" -j "$(nproc)"
    return
  fi
  while read -r pattern; do
    if ! ctest --preset "$preset" -N -R "$pattern" |
      grep -q '^Total Tests: [1-9]'; then
      echo "test.sh: no $preset test matches $pattern (tests/each_tool_once.txt)" >&2
      return 1
    fi
    patterns+=("$pattern")
  done < <(awk -v preset="$preset" \
    '$1 == preset { sub(/^[^ ]+ +/, ""); print }' tests/each_tool_once.txt)
  if ((${#patterns[@]} == 0)); then
    echo "test.sh: tests/each_tool_once.txt names no $preset test" >&2
    return 1
  fi
  ctest --preset "$preset" -j "$(nproc)" \
    -R "$(IFS='|'; echo "${patterns[*]}")"
}

status=0
run_suite default || status=1
if $x86_64; then
  run_suite arm64 || status=1  # under qemu-aarch64
fi
run_suite sanitize || status=1
# The web page last: a failure there holds back none of the above.
if build_web; then
  run_suite web || status=1
else
  echo "test.sh: the web page did not build" >&2
  status=1
fi
exit $status
