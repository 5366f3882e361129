#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# package_test.sh BUILD_DIR: makes the Debian package of the build with
# CPack in a folder of its own and runs lintian on it; any error fails.
set -euo pipefail
build=$1
scratch=$(mktemp -d /tmp/lighting-package-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch" >/dev/null
package=$(ls "$scratch"/*.deb)
echo "package: $(basename "$package")"
dpkg-deb --field "$package" Depends Section Priority
report=$(lintian --info "$package" 2>&1 | grep -v '^running with root privileges' || true)
echo "${report:-lintian: nothing to report}"
! grep -q '^E: ' <<<"$report"
