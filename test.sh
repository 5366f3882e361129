#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds and runs every test, then all of them again built with
# AddressSanitizer and UndefinedBehaviorSanitizer, with short fuzzing runs;
# exits non-zero on any failure.
source "$(dirname "$0")/scripts/setup.sh"
build_sanitized

status=0
ctest --test-dir build --output-on-failure -j "$(nproc)" || status=1
ctest --test-dir build-sanitize --output-on-failure -j "$(nproc)" || status=1
exit $status
