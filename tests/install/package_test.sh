#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# package_test.sh BUILD_DIR: makes the Debian package of the build with
# CPack in a folder of its own; lintian must have nothing at all to say of
# it, and the packaged program must have every protection hardening-check
# knows.
set -euo pipefail
build=$1
scratch=$(mktemp -d /tmp/lighting-package-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch" >/dev/null
package=$(ls "$scratch"/*.deb)
echo "package: $(basename "$package")"
dpkg-deb --field "$package" Depends Section Priority

verdict=0
report=$(lintian --display-info --pedantic --display-experimental "$package" 2>&1 |
  grep -v '^running with root privileges' || true)
echo "${report:-lintian: nothing to report}"
if grep -q '^[EWIPX]: ' <<<"$report"; then verdict=1; fi

# Control-flow protection shows in the program's property note only when
# every object linked has it; the C run-time's start files of Debian 12
# and 13 have not, so there the note is never made and the check is the
# instructions the compiler adds instead.
dpkg-deb -x "$package" "$scratch/root"
program=$scratch/root/usr/bin/lighting
options=()
start_files=$(c++ -print-file-name=Scrt1.o)
if ! readelf -n "$start_files" | grep 'x86 feature: IBT, SHSTK' >/dev/null; then
  options+=(--nocfprotection)
  if objdump -d "$program" | grep endbr64 >/dev/null; then
    echo "control-flow protection: endbr64 present ($start_files has no IBT or SHSTK note)"
  else
    echo "control-flow protection: no endbr64 in the program" >&2
    verdict=1
  fi
fi
# Branch protection (BTI, PAC) is AArch64's; newer hardening-checks ask
# for it on every architecture.
usage=$(hardening-check --help 2>&1 || true)  # which exits with 1
if [[ "$(uname -m)" != aarch64 && "$usage" == *--nobranchprotection* ]]; then
  options+=(--nobranchprotection)
fi
hardening-check "${options[@]}" "$program" || verdict=1
exit $verdict
