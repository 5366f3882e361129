#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs one fuzzer of a build from the committed seeds, with the options
# every run shares; what it finds, and the input of a crash, stay in the
# build's fuzz folder. Usage: fuzz.sh BUILD_FUZZ_FOLDER FUZZER [OPTION...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
folder=$1 fuzzer=$2
shift 2
found=$folder/${fuzzer}_corpus
mkdir -p "$found"
export LSAN_OPTIONS=suppressions=$here/lsan.supp
exec "$folder/$fuzzer" -max_len=8192 -artifact_prefix="$folder/" "$@" \
  "$found" "$here/corpus/$fuzzer"
