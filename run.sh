#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds and runs the program on $DISPLAY; with no display, runs it on a
# virtual X server for a few seconds and saves screenshots. It installs
# and builds only what that takes (./test.sh adds the rest).
# shellcheck source=scripts/setup.sh
source "$(dirname "$0")/scripts/setup.sh"
install_program_packages
build_program

if [[ -n "${DISPLAY:-}" ]]; then
  exec ./build/lighting "$@"
fi
mkdir -p build/screenshots
echo "no DISPLAY: running the program on a virtual X server"
./build/tools/showcase ./build/lighting build/screenshots
echo "screenshots are in $PWD/build/screenshots"
