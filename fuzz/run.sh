#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Long fuzzing runs: RUNS executions (10 million unless given) of each
# target, from the committed seeds. What they find stays in
# build-sanitize/fuzz/; a crash leaves its input there too.
# shellcheck source=scripts/setup.sh
source "$(dirname "$0")/../scripts/setup.sh"
install_build_packages
build_sanitized

runs=${1:-10000000}
export LSAN_OPTIONS=suppressions=$PWD/fuzz/lsan.supp
for fuzzer in entry_fuzzer conversion_fuzzer; do
  found=build-sanitize/fuzz/${fuzzer}_corpus
  mkdir -p "$found"
  echo "== $fuzzer: $runs runs"
  "build-sanitize/fuzz/$fuzzer" -runs="$runs" -max_len=8192 \
    -artifact_prefix=build-sanitize/fuzz/ -print_final_stats=1 \
    "$found" "fuzz/corpus/$fuzzer"
done
