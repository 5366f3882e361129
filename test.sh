#!/usr/bin/env bash
# Builds and runs every test; exits non-zero on any failure.
source "$(dirname "$0")/scripts/setup.sh"

ctest --test-dir build --output-on-failure -j "$(nproc)"
