# SPDX-License-Identifier: MIT
# Sourced by run.sh, test.sh and the benchmark and fuzzing scripts: installs
# the Debian packages that are missing (as root), then configures and
# builds the "default" preset into build/. build_sanitized does the same for
# the "sanitize" preset in build-sanitize/ (clang, AddressSanitizer,
# UndefinedBehaviorSanitizer, the fuzzers).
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
  desktop-file-utils appstream man-db  # the installation's checks
  dpkg-dev lintian                     # the Debian package and its checks
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  [[ "$status" == installed ]] || missing+=("$package")
done
if ((${#missing[@]})); then
  if ((EUID != 0)); then
    echo "missing Debian packages: ${missing[*]} (install them as root)" >&2
    exit 1
  fi
  echo "installing ${missing[*]}"
  apt-get update -q
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
fi

# The configurations are CMakePresets.json's; configuring again each time
# keeps an existing build folder in step with them.
build_preset() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$(nproc)"
}
build_preset default
build_sanitized() { build_preset sanitize; }
