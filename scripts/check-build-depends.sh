#!/usr/bin/env bash
# Builds the Debian packages in a minimal Debian 12 system of their own
# (mmdebstrap's buildd variant: the essential packages and build-essential),
# where `apt-get build-dep ./` installs debian/control's Build-Depends and
# nothing else: a build dependency missing from the list fails the build.
# The system comes from this machine's apt sources (a few hundred MB with
# Qt) and is removed afterwards. Needs root; CI does not run it.
# Usage: scripts/check-build-depends.sh
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" -eq 0 ] || { echo "check-build-depends: needs root (it builds in a chroot)" >&2; exit 1; }
scripts/ensure-deps.sh package mmdebstrap
system=$(mktemp -d)
trap 'umount "$system/proc" 2>/dev/null || true; rm -rf "$system"' EXIT
# The machine's sources, in deb822 form where it has them, else the one-line list.
{ cat /etc/apt/sources.list.d/*.sources 2>/dev/null || cat /etc/apt/sources.list; } |
  mmdebstrap --quiet --mode=root --variant=buildd bookworm "$system" -
mkdir "$system/src"
git ls-files -z --cached --others --exclude-standard |
  tar --null --files-from=- --ignore-failed-read -cf - 2>/dev/null | tar -xf - -C "$system/src"
mount -t proc proc "$system/proc"
chroot "$system" sh -c 'cd /src && apt-get update -qq &&
  DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -qq ./ >/dev/null &&
  dpkg-buildpackage -us -uc -b -jauto >/build.log 2>&1' || {
  tail -30 "$system/build.log" 2>/dev/null
  echo "check-build-depends: the build failed in the minimal system" >&2
  exit 1
}
ls "$system"/*.deb
echo "check-build-depends: the packages build with Build-Depends alone"
