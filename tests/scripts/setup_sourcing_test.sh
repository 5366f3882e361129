#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sourcing scripts/setup.sh, as the build and test scripts do, leaves the
# caller's folder and shell options as they were: those are the caller's
# to set.
setup=$(cd "$(dirname "$0")/../.." && pwd)/scripts/setup.sh
cd /
# set +o, not in $(...), which would not show errexit.
snapshot=$(mktemp)
trap 'rm -f "$snapshot"' EXIT
set +o >"$snapshot"
before_options=$(<"$snapshot")
# shellcheck source=scripts/setup.sh
source "$setup"
set +o >"$snapshot"
after_options=$(<"$snapshot")
set +euo pipefail  # as it was, to report
verdict=0
if [[ "$PWD" != / ]]; then
  echo "sourcing setup.sh moved the caller from / to $PWD" >&2
  verdict=1
fi
if [[ "$before_options" != "$after_options" ]]; then
  echo "sourcing setup.sh changed the caller's shell options:" >&2
  diff <(echo "$before_options") <(echo "$after_options") >&2
  verdict=1
fi
for function in install_test_packages build_preset build_windows build_web \
  build_arm64; do
  if [[ $(type -t "$function") != function ]]; then
    echo "sourcing setup.sh defined no $function" >&2
    verdict=1
  fi
done
exit $verdict
