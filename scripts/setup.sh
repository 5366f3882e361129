# Sourced by run.sh, test.sh and the benchmark and fuzzing scripts: installs
# the Debian packages that are missing (as root), then configures and
# builds into build/. build_sanitized does the same for build-sanitize/
# (clang, AddressSanitizer, UndefinedBehaviorSanitizer, the fuzzers).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

packages=(
  cmake g++ make pkg-config            # build
  libgles-dev libegl-dev freeglut3-dev
  libx11-dev libxcb1-dev libxtst-dev
  libgl1-mesa-dri libegl-mesa0 libglx-mesa0   # Mesa: llvmpipe for GLX and EGL
  libgtest-dev libbenchmark-dev libpng-dev    # tests, benchmarks, screenshots
  libxdamage-dev valgrind              # benchmarks
  clang libclang-rt-14-dev             # sanitizers and libFuzzer
  xvfb                                 # the tests' own X servers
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

[[ -f build/CMakeCache.txt ]] ||
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"

build_sanitized() {
  [[ -f build-sanitize/CMakeCache.txt ]] ||
    CC=clang CXX=clang++ cmake -S . -B build-sanitize \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLIGHTING_SANITIZE=ON
  cmake --build build-sanitize -j "$(nproc)"
}
