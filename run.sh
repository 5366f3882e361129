#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds and runs the program in the session: a native Wayland window
# where WAYLAND_DISPLAY names a compositor, else a window on $DISPLAY;
# with neither, runs it on a virtual X server for a few seconds and saves
# screenshots. It installs and builds only what that takes (./test.sh
# adds the rest).
set -euo pipefail
cd "$(dirname "$0")"  # setup.sh's functions build in the checkout
# shellcheck source=scripts/setup.sh
source scripts/setup.sh
install_program_packages
build_program
run_program "$@"
