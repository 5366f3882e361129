#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sourced by run.sh, test.sh, web.sh and the benchmark and fuzzing scripts.
# install_program_packages installs the Debian packages that are missing
# for building and running the program (as root), install_test_packages
# those and the rest the tests, benchmarks and fuzzers need. Then
# build_program builds the program and its screenshot tool alone into
# build/ (or, where build/ already has the tests, those two targets of
# it), run_program runs them as ./run.sh does, build_preset default
# build/ whole, build_sanitized build-sanitize/ (clang, AddressSanitizer,
# UndefinedBehaviorSanitizer, the fuzzers), and build_web the web page
# in build-web/ with its own packages (Emscripten, Chromium and its
# driver), build_windows the Windows program in
# build-windows/ (MinGW-w64, freeglut's source from Debian's archive, Wine
# for its tests), and build_arm64 the arm64 program in build-arm64/ (the
# cross compiler, qemu-user, the arm64 libraries beside the host's).
#
# Sourcing it only defines these functions and their variables: it leaves
# the caller's folder and shell options as they are. The functions work
# in the checkout's root, where the presets and build folders are, and
# stop at the first failure under set -euo pipefail: each caller sets both
# itself.

# What building and running the program takes: ./run.sh installs these
# alone (and Xvfb, where there is no display), so they stay few.
program_packages=(
  cmake g++ make pkg-config            # build
  libgles-dev libglut-dev libx11-dev libxcb1-dev libxcb-randr0-dev
  libgl1-mesa-dri libglx-mesa0         # Mesa: llvmpipe for GLX
  libxtst-dev libxi-dev libxdamage-dev libpng-dev  # the screenshot tool
  libwayland-dev wayland-protocols libxkbcommon-dev   # the Wayland toolkit
  libegl-dev libegl-mesa0              # its GL contexts, over EGL
  libpango1.0-dev libcairo2-dev        # its menus' text
  libdecor-0-dev libdecor-0-plugin-1-cairo   # its frame where there is no server's
)
screenshot_packages=(xvfb)             # its X server, with no display
test_packages=(
  libegl-dev libegl-mesa0              # headless contexts
  grim wtype                           # pixels and keys on the wlroots compositors
  plasma-wayland-protocols             # kwin's fake input, the tests' hand there
  libgtest-dev libbenchmark-dev        # tests, benchmarks
  valgrind                             # benchmarks
  clang libclang-rt-dev                # sanitizers and libFuzzer
  llvm                                 # llvm-symbolizer: the leak suppressions match its names
  xvfb                                 # the tests' own X servers
  openbox weston sway xwayland         # the desktops the tests start on them
  twm                                  # a window manager that stacks as asked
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
# npm, for the page's Closure Compiler and the web tests' audits, unless
# node came with its own.
web_npm_package=npm
windows_packages=(
  g++-mingw-w64-x86-64-posix           # the cross compiler, POSIX threads model
  wine64                               # Windows for the Windows program's tests
  dpkg-dev                             # apt-get source unpacks with dpkg-source
  wixl msitools faketime               # the installer, built at a fixed time
)

# The arm64 cross build and its tests under emulation: the cross compiler,
# qemu-user, and the arm64 builds (multiarch, :arm64) of the libraries the
# program and the emulated tests link, Mesa's drivers among them. The
# tests' X servers and desktops stay the host's.
arm64_host_packages=(
  g++-aarch64-linux-gnu                # the cross compiler
  qemu-user                            # qemu-aarch64, which runs the tests
)
arm64_packages=(
  libgles-dev libglut-dev libx11-dev libxcb1-dev libxcb-randr0-dev
  libgl1-mesa-dri libglx-mesa0 libegl-dev libegl-mesa0
  libxtst-dev libxdamage-dev libpng-dev libgtest-dev
  libwayland-dev libxkbcommon-dev libpango1.0-dev libdecor-0-dev
)

# The Python those packages are for: Debian's, not whichever python3 is
# first on PATH.
# shellcheck disable=SC2034  # for the scripts that source this one
debian_python=/usr/bin/python3

# Another apt (a second suite's, the system's own updates) may hold dpkg's
# lock for a while: wait for it rather than fail.
apt_options=(-o DPkg::Lock::Timeout=600)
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
  $apt_updated || apt-get "${apt_options[@]}" update -q
  apt_updated=true
  DEBIAN_FRONTEND=noninteractive apt-get "${apt_options[@]}" install -y -q \
    --no-install-recommends "${missing[@]}"
}
install_program_packages() {
  install_packages "${program_packages[@]}"
  session_has_display || install_packages "${screenshot_packages[@]}"
}
install_test_packages() {
  install_packages "${program_packages[@]}" "${test_packages[@]}"
}

# arm64 as a foreign architecture, once; then its packages. Multiarch
# wants an amd64 package and its arm64 twin at one version: a host that is
# behind its archive upgrades those amd64 packages first.
install_arm64_packages() {
  if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    if ((EUID != 0)); then
      echo "arm64 is not among dpkg's architectures (add it as root)" >&2
      exit 1
    fi
    dpkg --add-architecture arm64
    apt_updated=false
  fi
  local package twins=()
  for package in "${arm64_packages[@]}"; do twins+=("$package:arm64"); done
  install_packages "${arm64_host_packages[@]}" "${twins[@]}"
}

# Whether the program can show its window in the caller's session: it has
# an X display, or a Wayland compositor's socket that the program takes
# (WAYLAND_DISPLAY's, in XDG_RUNTIME_DIR unless it is a path, as
# libwayland finds it; not with LIGHTING_BACKEND=x11).
session_has_display() {
  [[ -n "${DISPLAY:-}" ]] && return 0
  [[ -n "${WAYLAND_DISPLAY:-}" && "${LIGHTING_BACKEND:-}" != x11 ]] ||
    return 1
  local socket=$WAYLAND_DISPLAY
  if [[ "$socket" != /* ]]; then
    [[ -n "${XDG_RUNTIME_DIR:-}" ]] || return 1
    socket=$XDG_RUNTIME_DIR/$socket
  fi
  [[ -S "$socket" ]]
}

# ./run.sh's last step, in the checkout: the program it built, on the
# session's display (with these arguments), or, where there is none, its
# screenshots, taken on a virtual X server.
run_program() {
  if session_has_display; then
    exec ./build/lighting "$@"
  fi
  mkdir -p build/screenshots
  echo "no display: running the program on a virtual X server"
  ./build/tools/showcase ./build/lighting build/screenshots
  echo "screenshots are in $PWD/build/screenshots"
}

# The configurations are CMakePresets.json's; configuring again each time
# keeps an existing build folder in step with them.
build_preset() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$(nproc)"
}
build_sanitized() { build_preset sanitize; }

# The arm64 program, cross-built with its packages, in build-arm64/.
build_arm64() {
  install_arm64_packages
  build_preset arm64
}

# The program and its screenshot tool: the program preset in build/, or,
# where the default preset has already configured build/ (its tests and
# all), those two targets of it, so that neither script builds what the
# other has built. The two presets compile the program alike.
build_program() {
  if grep -qs '^BUILD_TESTING:BOOL=ON$' build/CMakeCache.txt; then
    cmake --build --preset default -j "$(nproc)" --target lighting showcase
  else
    build_preset program
  fi
}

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
  install_npm_lock platform/web/closure build-web/closure || return
  emcmake cmake --preset web >/dev/null || return
  cmake --build --preset web -j "$(nproc)" || return
  install_web_audits
}

# The web tests' audits (Lighthouse, axe-core), as harness/web's lock file
# pins them, in build-web/audits/.
install_web_audits() { install_npm_lock harness/web build-web/audits; }

# install_npm_lock FROM INTO: the npm packages FROM's package-lock.json
# pins, in INTO/node_modules (again when the lock changes).
install_npm_lock() {
  local from=$1 into=$2
  command -v npm >/dev/null || install_packages "$web_npm_package" || return
  cmp -s "$from/package-lock.json" "$into/installed-lock.json" && return 0
  rm -rf "$into"
  mkdir -p "$into"
  cp "$from/package.json" "$from/package-lock.json" "$into/"
  (cd "$into" && npm ci --no-audit --no-fund --loglevel=error) || return
  cp "$from/package-lock.json" "$into/installed-lock.json"
}

# freeglut for MinGW: Debian's freeglut source package, fetched through
# the archive this machine's apt uses (with a source list and package
# lists of its own, leaving the machine's apt as it is), its library alone
# built with the Windows toolchain, as GLUT (GL/glut.h, libglut.a, as
# Debian's libglut-dev is), and installed into
# build-windows/freeglut/install, which the windows preset links.
freeglut_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build-windows/freeglut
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

# The Windows program, its tests' Windows parts, its .zip and its installer
# (build-windows/lighting-<version>-windows-x86_64.zip and .msi).
build_windows() {
  install_packages "${windows_packages[@]}" || return
  build_freeglut || return
  build_preset windows || return
  (cd build-windows && cpack >/dev/null)
}
