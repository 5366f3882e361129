#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# package_test.sh BUILD_DIR COMPILER OBJDUMP: makes the Debian package of
# the build with CPack in a folder of its own; it must depend on what the
# program needs at run time, lintian must have nothing at all to say of it,
# and the packaged program must have every protection hardening-check
# knows. COMPILER and OBJDUMP are the build's.
set -euo pipefail
build=$1 compiler=$2 objdump=$3
scratch=$(mktemp -d /tmp/lighting-package-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch" >/dev/null
package=$(ls "$scratch"/*.deb)
echo "package: $(basename "$package")"
dpkg-deb --field "$package" Depends Section Priority

verdict=0
# What the program needs at run time that dpkg-shlibdeps can miss, one
# extended regular expression for a clause of Depends each: freeglut,
# which the GLUT calls reach by lookup where the program stands in for
# them (x11_calls.h: shlibdeps sees a library only while the program also
# links to it), and a libdecor plugin, which libdecor loads itself and
# only recommends.
depends=$(dpkg-deb --field "$package" Depends | tr ',' '\n')
needed=(
  'libglut3(\.[0-9]+)*'
  'libdecor-0-plugin-1(-[a-z]+)?'
)
for dependency in "${needed[@]}"; do
  if ! grep -Eq "(^|[ |])${dependency}( |\(|$)" <<<"$depends"; then
    echo "the package does not depend on ${dependency}" >&2
    verdict=1
  fi
done

report=$(lintian --display-info --pedantic --display-experimental "$package" 2>&1 |
  grep -v '^running with root privileges' || true)
echo "${report:-lintian: nothing to report}"
if grep -q '^[EWIPX]: ' <<<"$report"; then verdict=1; fi

# Control-flow protection shows in the program's property note only when
# every object linked has it; the C run-time's start files of Debian 12
# and 13 have not, so there the note is never made and the check is the
# instructions the compiler adds instead: x86-64's endbr64, arm64's
# paciasp (return addresses signed; bti, of branch targets, shows in a
# program built without the flag too, and tells nothing).
dpkg-deb -x "$package" "$scratch/root"
program=$scratch/root/usr/bin/lighting
architecture=$(dpkg-deb --field "$package" Architecture)
case $architecture in
  amd64) note='x86 feature: IBT, SHSTK' instructions=(endbr64) ;;
  arm64) note='AArch64 feature: BTI, PAC' instructions=(paciasp) ;;
  *) echo "no control-flow check for $architecture" >&2; exit 1 ;;
esac
options=()
# hardening-check's control-flow check reads x86-64's note with the host's
# objdump; arm64's note is read here.
[[ "$architecture" == arm64 ]] && options+=(--nocfprotection)
start_files=$("$compiler" -print-file-name=Scrt1.o)
if readelf -n "$start_files" | grep "$note" >/dev/null; then
  if [[ "$architecture" == arm64 ]] &&
    ! readelf -n "$program" | grep "$note" >/dev/null; then
    echo "control-flow protection: no $note note in the program" >&2
    verdict=1
  fi
else
  [[ "$architecture" == arm64 ]] || options+=(--nocfprotection)
  disassembly=$("$objdump" -d "$program")
  for instruction in "${instructions[@]}"; do
    if grep -w "$instruction" <<<"$disassembly" >/dev/null; then
      echo "control-flow protection: $instruction present ($start_files has no $note note)"
    else
      echo "control-flow protection: no $instruction in the program" >&2
      verdict=1
    fi
  done
fi
# Branch protection (BTI, PAC) is AArch64's; newer hardening-checks ask
# for it on every architecture.
usage=$(hardening-check --help 2>&1 || true)  # which exits with 1
if [[ "$architecture" != arm64 && "$usage" == *--nobranchprotection* ]]; then
  options+=(--nobranchprotection)
fi
hardening-check "${options[@]}" "$program" || verdict=1
exit $verdict
