#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds and runs the program on $DISPLAY; with no display, runs it on a
# virtual X server for a few seconds and saves screenshots. It installs
# and builds only what that takes (./test.sh adds the rest).
set -euo pipefail
cd "$(dirname "$0")"  # setup.sh's functions build in the checkout
# shellcheck source=scripts/setup.sh
source scripts/setup.sh
install_program_packages
build_program
run_program "$@"
