#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What a newcomer on Debian 12 or 13 meets: in a fresh minimal root
# (debootstrap's minbase and git), a clean clone of this checkout's HEAD,
# ./run.sh (no display: the screenshots) and then ./test.sh, each timed,
# with the packages each installed and their download size. Fails when
# ./run.sh installs more than 260 packages or builds the tests, when
# ./test.sh rebuilds the program or fails, or when ./run.sh after it
# builds anything again.
#
# Usage (as root): scripts/newcomer.sh 12|13 [run|tools]
# (with run, ./run.sh alone and its checks; with tools, ./test.sh
# --each-tool-once in place of the whole suite: every install step and
# build, each installed tool used once, for a release whose whole suite
# has run elsewhere).
# The minimal root made once is kept in build-debian<N>/base and copied
# afresh for each run; the packages' files apt fetches are kept in
# build-debian<N>/archives for the next run (delete it to fetch them
# again). The run's mounts live in a private mount namespace and go with
# it, however the run ends.
set -euo pipefail
cd "$(dirname "$0")/.."
run_package_goal=260

case "${1:-}" in
  12) suite=bookworm ;;
  13) suite=trixie ;;
  *) echo "usage: newcomer.sh 12|13 [run|tools]" >&2; exit 2 ;;
esac
only_run=false test_command=./test.sh
case "${2:-}" in
  "") ;;
  run) only_run=true ;;
  tools) test_command="./test.sh --each-tool-once" ;;
  *) echo "usage: newcomer.sh 12|13 [run|tools]" >&2; exit 2 ;;
esac
release=$1
if ((EUID != 0)); then
  echo "newcomer.sh: needs root (debootstrap, chroot, mounts)" >&2
  exit 1
fi
folder=$PWD/build-debian$release
base=$folder/base root=$folder/root archives=$folder/archives

# shellcheck source=scripts/debian_archive.sh
source scripts/debian_archive.sh
if ! command -v debootstrap >/dev/null; then
  apt-get -o DPkg::Lock::Timeout=600 update -q
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 \
    install -y -q --no-install-recommends debootstrap
fi
if [[ ! -x "$base/usr/bin/git" ]]; then
  mirror=$(debian_archive | head -n 1 || true)
  if [[ -z "$mirror" ]]; then
    echo "newcomer.sh: no Debian archive in this machine's apt sources" >&2
    exit 1
  fi
  echo "making a minimal Debian $release root from $mirror"
  rm -rf "$base"
  mkdir -p "$base"
  debootstrap --variant=minbase --include=git "$suite" "$base" "$mirror"
  rm -f "$base"/var/cache/apt/archives/*.deb
fi
rm -rf "$root"
cp -a "$base" "$root"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# Node's extra certificate authorities, as this machine's resolver: a
# network that reaches the npm registry only through an authority of its
# own reaches it so from the root too.
node_ca=
if [[ -n "${NODE_EXTRA_CA_CERTS:-}" && -r "$NODE_EXTRA_CA_CERTS" ]]; then
  node_ca=/etc/ssl/node-extra-ca.crt
  mkdir -p "$root/etc/ssl"
  cp "$NODE_EXTRA_CA_CERTS" "$root$node_ca"
fi
mkdir -p "$archives/partial" "$root/work"
git clone --quiet "$PWD" "$root/work/lighting"

# The command, in the clone, in the root, as root with a bare environment
# and no display.
in_root() {
  # shellcheck disable=SC2016  # the inner shell expands them
  unshare --mount --propagation private -- bash -euc '
    root=$1 archives=$2 command=$3 node_ca=$4
    mount -t proc proc "$root/proc"
    mount --rbind /dev "$root/dev"
    mount --rbind /sys "$root/sys"
    mount -t tmpfs tmpfs "$root/tmp"
    mount --bind "$archives" "$root/var/cache/apt/archives"
    exec chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 \
      PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
      ${LIGHTING_TEST_PATIENCE:+LIGHTING_TEST_PATIENCE=$LIGHTING_TEST_PATIENCE} \
      ${node_ca:+NODE_EXTRA_CA_CERTS=$node_ca} \
      bash -c "cd /work/lighting && $command"
  ' newcomer "$root" "$archives" "$1" "$node_ca"
}
installed() {
  dpkg-query --admindir="$root/var/lib/dpkg" -W \
    -f='${db:Status-Status} ${Package}_${Version}_${Architecture}.deb\n' |
    awk '$1 == "installed" { print $2 }' | sed 's/:/%3a/' | sort
}
# The size of the packages' files, in MB: what a machine without them
# downloads.
megabytes() {
  local total=0 file
  while read -r file; do
    total=$((total + $(stat -c %s "$archives/$file" 2>/dev/null || echo 0)))
  done
  echo $(((total + 500000) / 1000000))
}

failed=()
figures=()
# Runs the command in the root, timed; sets packages to the number of
# packages it installed.
phase() {
  local name=$1 log=$folder/$2.log before started seconds status=0 new
  before=$(installed)
  started=$SECONDS
  in_root "$name" 2>&1 | tee "$log" || status=$?
  seconds=$((SECONDS - started))
  new=$(comm -13 <(echo "$before") <(installed))
  packages=$(grep -c . <<<"$new" || true)
  figures+=("$name: $seconds s, $packages packages, $(megabytes <<<"$new") MB")
  ((status == 0)) || failed+=("$name ended with status $status")
}

clone=$root/work/lighting
phase ./run.sh run
((packages <= run_package_goal)) ||
  failed+=("./run.sh installed $packages packages, more than $run_package_goal")
[[ ! -e "$clone/build/tests" ]] || failed+=("./run.sh built the tests")
compgen -G "$clone/build/screenshots/*.png" >/dev/null ||
  failed+=("./run.sh saved no screenshots")

if ! $only_run; then
  program=$(stat -c %Y "$clone/build/lighting" 2>/dev/null || echo none)
  phase "$test_command" test
  [[ "$(stat -c %Y "$clone/build/lighting" 2>/dev/null)" == "$program" ]] ||
    failed+=("$test_command built the program again")

  phase ./run.sh run-again
  grep -q '^\[.*\] \(Building\|Linking\)' "$folder/run-again.log" &&
    failed+=("./run.sh after ./test.sh built again")
fi

echo "Debian $release, from a minimal root:"
printf '  %s\n' "${figures[@]}"
if ((${#failed[@]})); then
  printf 'newcomer.sh: %s\n' "${failed[@]}" >&2
  exit 1
fi
