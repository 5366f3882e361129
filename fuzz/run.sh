#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Long fuzzing runs: RUNS executions (10 million unless given) of each
# target, from the committed seeds. What they find stays in
# build-sanitize/fuzz/; a crash leaves its input there too.
set -euo pipefail
# The checkout: setup.sh's functions build there, and the paths below are
# its.
cd "$(dirname "$0")/.."
# shellcheck source=scripts/setup.sh
source scripts/setup.sh
install_test_packages
build_sanitized

runs=${1:-10000000}
# The fuzzers fuzz/CMakeLists.txt builds, as it lists them.
mapfile -t fuzzers <build-sanitize/fuzz/fuzzers.txt
for fuzzer in "${fuzzers[@]}"; do
  echo "== $fuzzer: $runs runs"
  fuzz/fuzz.sh build-sanitize/fuzz "$fuzzer" -runs="$runs" -print_final_stats=1
done
