#!/usr/bin/env bash
# Builds and prints every performance figure (see measure.sh).
source "$(dirname "$0")/../scripts/setup.sh"
benchmarks/measure.sh "$@"
