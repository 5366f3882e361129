#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds and prints every performance figure (see measure.sh).
source "$(dirname "$0")/../scripts/setup.sh"
build_preset default
benchmarks/measure.sh "$@"
