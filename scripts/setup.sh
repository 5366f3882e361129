# Sourced by run.sh and test.sh: installs the Debian packages that are
# missing (as root), then configures and builds into build/.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

packages=(
  cmake g++ make pkg-config            # build
  libgles-dev libegl-dev freeglut3-dev libx11-dev libxcb1-dev libxtst-dev
  libgl1-mesa-dri libegl-mesa0 libglx-mesa0   # Mesa: llvmpipe for GLX and EGL
  libgtest-dev libbenchmark-dev libpng-dev    # tests, benchmarks, screenshots
  libxdamage-dev valgrind              # benchmarks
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
