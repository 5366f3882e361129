#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sourced by run.sh, test.sh, web.sh and the benchmark and fuzzing scripts.
# install_build_packages installs the Debian packages that are missing (as
# root). Then
# build_preset default builds build/, build_sanitized build-sanitize/
# (clang, AddressSanitizer, UndefinedBehaviorSanitizer, the fuzzers), and
# build_web the web page in build-web/ with its own packages (Emscripten,
# Chromium and its driver), and build_windows the Windows program in
# build-windows/ (MinGW-w64, freeglut's source from Debian's archive, Wine
# for its tests).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

packages=(
  cmake g++ make pkg-config            # build
  libgles-dev libegl-dev libglut-dev
  libx11-dev libxcb1-dev libxtst-dev
  libgl1-mesa-dri libegl-mesa0 libglx-mesa0   # Mesa: llvmpipe for GLX and EGL
  libgtest-dev libbenchmark-dev libpng-dev    # tests, benchmarks, screenshots
  libxdamage-dev valgrind              # benchmarks
  clang libclang-rt-dev                # sanitizers and libFuzzer
  xvfb                                 # the tests' own X servers
  openbox weston sway xwayland         # the desktops the tests start on them
  kwin-x11 kwin-wayland xfwm4 mutter   # KDE, Xfce and GNOME window managers
  dbus-daemon                          # the private session bus kwin and mutter use
  x11-xserver-utils                    # xhost, xset: Xwayland's access, readiness
  desktop-file-utils appstream man-db  # the installation's checks
  dpkg-dev lintian                     # the Debian package and its checks
  devscripts diffoscope-minimal        # hardening-check; what differs in a rebuild
)

web_packages=(
  emscripten                           # the compiler and its GLUT
  chromium chromium-driver             # the browser tests' browser
  python3-selenium python3-pil         # driving it, reading its screenshots
)
windows_packages=(
  g++-mingw-w64-x86-64-posix           # the cross compiler, POSIX threads model
  wine64                               # Windows for the Windows program's tests
  dpkg-dev                             # apt-get source unpacks with dpkg-source
)

# The Python those packages are for: Debian's, not whichever python3 is
# first on PATH.
# shellcheck disable=SC2034  # for the scripts that source this one
debian_python=/usr/bin/python3

apt_updated=false
install_packages() {
  local missing=() package status
  for package in "$@"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    [[ "$status" == installed ]] || missing+=("$package")
  done
  ((${#missing[@]})) || return 0
  if ((EUID != 0)); then
    echo "missing Debian packages: ${missing[*]} (install them as root)" >&2
    exit 1
  fi
  echo "installing ${missing[*]}"
  $apt_updated || apt-get update -q
  apt_updated=true
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
}
install_build_packages() { install_packages "${packages[@]}"; }

# The configurations are CMakePresets.json's; configuring again each time
# keeps an existing build folder in step with them.
build_preset() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$(nproc)"
}
build_sanitized() { build_preset sanitize; }

# Debian's Emscripten writes what it builds of its libraries to a cache: its
# own, or one in build-web/ for a user who cannot write there (its
# JavaScript modules, through NODE_PATH, are the web preset's).
# Each step returns its failure, for callers that go on after one.
build_web() {
  install_packages "${web_packages[@]}" || return
  local cache
  cache=$(em-config CACHE 2>/dev/null) || return
  if [[ ! -w "$cache" ]]; then
    export EM_CACHE=$PWD/build-web/emscripten-cache
  fi
  emcmake cmake --preset web >/dev/null || return
  cmake --build --preset web -j "$(nproc)"
}

# freeglut for MinGW: Debian's freeglut source package, fetched through
# the archive this machine's apt uses (with a source list and package
# lists of its own, leaving the machine's apt as it is), its library alone
# built with the Windows toolchain, as GLUT (GL/glut.h, libglut.a, as
# Debian's libglut-dev is), and installed into
# build-windows/freeglut/install, which the windows preset links.
freeglut_root=$PWD/build-windows/freeglut
build_freeglut() {
  local install=$freeglut_root/install apt=$freeglut_root/apt mirror codename
  [[ -f "$install/lib/libglut.a" ]] && return 0
  # shellcheck source=scripts/debian_archive.sh
  source scripts/debian_archive.sh
  mirror=$(debian_archive | head -n 1 || true)
  if [[ -z "$mirror" ]]; then
    echo "build_freeglut: no Debian archive in this machine's apt sources" >&2
    return 1
  fi
  # shellcheck source=/dev/null
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  rm -rf "$freeglut_root"
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" \
    "$freeglut_root/source"
  echo "deb-src $mirror $codename main" >"$apt/sources.list"
  local options=(-q -o "Dir::Etc::SourceList=$apt/sources.list"
    -o Dir::Etc::SourceParts=- -o "Dir::State::Lists=$apt/lists"
    -o "Dir::Cache=$apt/cache")
  apt-get "${options[@]}" update || return
  if ! (cd "$freeglut_root/source" && apt-get "${options[@]}" source freeglut); then
    # An archive that lacks the package's Debian files (a partial mirror)
    # may still have upstream's source, the .orig tarball, which apt has
    # fetched then: the library needs none of Debian's changes, which are
    # its own packaging's.
    local orig
    orig=$(find "$freeglut_root/source" -maxdepth 1 -name 'freeglut_*.orig.tar.*' |
      head -n 1)
    [[ -n "$orig" ]] || return 1
    echo "build_freeglut: no Debian files; upstream's source from $orig"
    tar -xf "$orig" -C "$freeglut_root/source" || return
  fi
  local source
  source=$(find "$freeglut_root/source" -mindepth 1 -maxdepth 1 -type d \
    -name 'freeglut-*' | head -n 1)
  cmake -S "$source" -B "$freeglut_root/build" \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$install" \
    -DFREEGLUT_BUILD_DEMOS=OFF -DFREEGLUT_BUILD_SHARED_LIBS=OFF \
    -DFREEGLUT_BUILD_STATIC_LIBS=ON -DFREEGLUT_REPLACE_GLUT=ON >/dev/null || return
  cmake --build "$freeglut_root/build" -j "$(nproc)" >/dev/null || return
  cmake --install "$freeglut_root/build" >/dev/null
}

# The Windows program, its tests' Windows parts and its .zip
# (build-windows/lighting-<version>-windows-x86_64.zip).
build_windows() {
  install_packages "${windows_packages[@]}" || return
  build_freeglut || return
  build_preset windows || return
  (cd build-windows && cpack >/dev/null)
}
