#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs ./test.sh in a Debian 13 (trixie) root made with debootstrap, on a
# clean clone of this checkout's HEAD: what a newcomer on Debian 13 meets.
# Needs root. The root stays in build-debian13/ and is reused by later
# runs (delete the folder for a fresh one); the clone is made anew each
# time. Its mounts live in a private mount namespace and go with it,
# however the run ends.
set -euo pipefail
cd "$(dirname "$0")/.."
if ((EUID != 0)); then
  echo "debian13.sh: needs root (debootstrap, chroot, mounts)" >&2
  exit 1
fi

suite=trixie
root=$PWD/build-debian13/root

# shellcheck source=scripts/debian_archive.sh
source scripts/debian_archive.sh

if ! command -v debootstrap >/dev/null; then
  apt-get update -q
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q debootstrap
fi

if [[ ! -x "$root/usr/bin/apt-get" ]]; then
  mirror=$(debian_archive | head -n 1 || true)
  if [[ -z "$mirror" ]]; then
    echo "debian13.sh: no Debian archive in this machine's apt sources" >&2
    exit 1
  fi
  echo "making a Debian 13 root from $mirror"
  rm -rf "$root"
  mkdir -p "$root"
  debootstrap --variant=minbase "$suite" "$root" "$mirror"
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"

rm -rf "$root/work"
mkdir -p "$root/work"
git clone --quiet "$PWD" "$root/work/lighting"

started=$SECONDS
# shellcheck disable=SC2016  # the inner shell expands them
unshare --mount --propagation private -- bash -euc '
  root=$1
  mount -t proc proc "$root/proc"
  mount --rbind /dev "$root/dev"
  mount --rbind /sys "$root/sys"
  mount -t tmpfs tmpfs "$root/tmp"
  exec chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    bash -c "cd /work/lighting && ./test.sh"
' debian13 "$root"
echo "Debian 13: ./test.sh passed in $((SECONDS - started)) s"
