#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# reproducible_test.sh BUILD_DIR PRESET: builds the sources again, later,
# from a copy at another path, with the same preset, and compares what is
# shipped with BUILD_DIR's byte for byte: the program and its Debian
# package, the Windows program, its .zip and its .msi, or the web site.
# diffoscope explains a difference.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
preset=$2
scratch=$(mktemp -d /tmp/lighting-reproducible-XXXXXX)
trap 'rm -rf "$scratch"' EXIT

# The tree as it is (committed or not), without build folders or git.
copy=$scratch/another/path/lighting
mkdir -p "$copy"
tar -C "$source_dir" --exclude='./build*' --exclude=./.git \
  --exclude=__pycache__ -cf - . | tar -C "$copy" -xf -

# The copy has no history: what it packages takes the commit's date, as
# told, where the build under test finds it itself.
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$source_dir" log -1 --format=%ct)}

verdict=0
same() {
  if cmp -s "$1" "$2"; then
    echo "same: $3"
  else
    echo "differ: $3" >&2
    diffoscope --text - "$1" "$2" >&2 || true
    verdict=1
  fi
}

if [[ "$preset" == web ]]; then
  # Emscripten's libraries as this build has them, not built again.
  if [[ -d "$build/emscripten-cache" ]]; then
    export EM_CACHE=$build/emscripten-cache
  fi
  # shellcheck source=scripts/setup.sh
  (cd "$copy" && source scripts/setup.sh && build_web >/dev/null)
  for file in "$build"/site/*; do
    same "$file" "$copy/build-web/site/${file##*/}" "site/${file##*/}"
  done
elif [[ "$preset" == windows ]]; then
  # freeglut as this build has it, not fetched again.
  mkdir -p "$copy/build-windows/freeglut"
  ln -s "$build/freeglut/install" "$copy/build-windows/freeglut/install"
  # shellcheck source=scripts/setup.sh
  (export SOURCE_DATE_EPOCH=$epoch && cd "$copy" &&
    source scripts/setup.sh && build_windows >/dev/null)
  same "$build/lighting.exe" "$copy/build-windows/lighting.exe" lighting.exe
  for package in "$build"/*.zip "$build"/*.msi; do
    same "$package" "$copy/build-windows/${package##*/}" "${package##*/}"
  done
else
  # The package first, its time from the commit; the copy's a build later.
  package() {
    cpack -G DEB --config "$1/CPackConfig.cmake" -B "$2" >/dev/null 2>&1 ||
      { echo "cpack failed in $1" >&2; exit 1; }
  }
  package "$build" "$scratch/first"
  (cd "$copy" && cmake --preset "$preset" -DBUILD_TESTING=OFF >/dev/null &&
    cmake --build --preset "$preset" -j "$(nproc)" >/dev/null)
  rebuilt=$copy/${build##*/}  # the preset's folder, in the copy
  same "$build/lighting" "$rebuilt/lighting" lighting
  SOURCE_DATE_EPOCH=$epoch package "$rebuilt" "$scratch/second"
  same "$scratch"/first/*.deb "$scratch"/second/*.deb "the Debian package"
fi
exit $verdict
