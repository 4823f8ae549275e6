#!/usr/bin/env bash
# Installs the Debian packages that scripts/package.sh built (build/deb/, or
# the folder given) on this machine with apt-get and checks what a user gets:
# the programs' version, the probe, a screenshot, D-Bus activation of the
# automation server on a private bus, examples/sdk built against the
# installed -dev package; then an install over itself, a purge, and that
# nothing they installed is left and nothing else changed in /usr, /etc and
# /var/lib/dpkg/info. Needs root (or sudo); the packages' dependencies stay.
# Usage: scripts/check-package.sh [FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
folder=$(realpath "${1:-build/deb}")
scripts/ensure-deps.sh package
# The packages are the machine's: a second check at the same time (another
# work tree) would install and purge them under this one, so it waits.
exec 9>/tmp/tarnwick-check-package.lock
flock 9
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo -n)
apt() {  # apt ARGUMENT...: apt-get without questions; its output only when it fails
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -y -qq "$@" \
    >"$work/apt.log" 2>&1 || {
    cat "$work/apt.log"
    return 1
  }
}

debs=()
for deb in "$folder"/*.deb; do debs+=("$deb"); done
[ -e "${debs[0]}" ] || { echo "no packages in $folder: run scripts/package.sh first" >&2; exit 1; }
packages=()
for deb in "${debs[@]}"; do packages+=("$(dpkg-deb --field "$deb" Package)"); done
version=$(dpkg-deb --field "$folder"/tarnwick95_*.deb Version)
failures=0 passes=0
check() {  # check NAME COMMAND...: runs the command, reports and counts a failure
  local name=$1
  shift
  if "$@" >"$work/out" 2>&1; then
    echo "ok    $name"
    passes=$((passes + 1))
  else
    echo "FAIL  $name"
    sed 's/^/      /' "$work/out"
    failures=$((failures + 1))
  fi
}
installed() { dpkg-query -W -f='${db:Status-Status} ${Version}\n' "$1" 2>/dev/null | grep -qx "installed $version"; }
# What the packages may change: paths of everything, and the contents of /etc
# and of dpkg's records. The caches that triggers rebuild under /usr come back
# as they were, so they are not hashed.
snapshot() {
  "${as_root[@]}" find /usr /etc /var/lib/dpkg/info -xdev -printf '%y %p\n' | LC_ALL=C sort
  "${as_root[@]}" find /etc /var/lib/dpkg/info -xdev -type f -exec sha256sum {} + | LC_ALL=C sort -k 2
}

# A first install brings in the dependencies the machine lacks, which stay;
# the packages themselves go again before the snapshot.
apt install "${debs[@]}"
apt purge "${packages[@]}"
snapshot >"$work/before"

check "apt-get installs the packages" apt install "${debs[@]}"
for package in "${packages[@]}"; do
  installed "$package" || { echo "FAIL  $package $version is not installed"; failures=$((failures + 1)); }
done
for program in tarnwick tarnwick-sign tarnwick-gallery; do
  check "$program --version is $version" bash -c "[ \"\$(/usr/bin/$program --version)\" = '$program $version' ]"
done
probe() { /usr/bin/tarnwick --probe | tee /dev/stderr | grep -c ': ' | grep -qx 13; }
check "tarnwick --probe prints thirteen readings" probe
check "tarnwick --screenshot saves the compact window" env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME="$work/config" \
  /usr/bin/tarnwick --screenshot "$work/monitor.png"
check "the screenshot is 235 x 169" cmake -DFILE="$work/monitor.png" -DWIDTH=235 -DHEIGHT=169 -P dist/cmake/CheckPng.cmake
check "D-Bus activation starts /usr/bin/tarnwick" scripts/check-bus-activation.sh /usr/share/dbus-1/services /usr/bin/tarnwick
check "tarnwick loads Qt Widgets only with its dialogs from the package (--allow-dialogs)" scripts/check-dialogs-module.sh \
  /usr/bin/tarnwick "/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/tarnwick95/qt-dialogs.so"

cp -r examples/sdk "$work/client"
sdk_build() {
  cmake -S "$work/client" -B "$work/client-build" -DCMAKE_BUILD_TYPE=Release &&
    cmake --build "$work/client-build" &&
    QT_QPA_PLATFORM=offscreen "$work/client-build/lcd-caption" "$work/cmake.png" &&
    cmake -DFILE="$work/cmake.png" -DWIDTH=200 -DHEIGHT=50 -P "$root/dist/cmake/CheckPng.cmake"
}
check "examples/sdk builds with find_package against the -dev package and runs" sdk_build
pc_build() {
  # shellcheck disable=SC2046
  g++ -std=c++20 "$work/client/lcd-caption.cpp" -o "$work/pc-client" $(pkg-config --cflags --libs tarnwick95) &&
    QT_QPA_PLATFORM=offscreen "$work/pc-client" "$work/pc.png" &&
    cmake -DFILE="$work/pc.png" -DWIDTH=200 -DHEIGHT=50 -P "$root/dist/cmake/CheckPng.cmake"
}
check "examples/sdk builds with pkg-config and runs" pc_build

check "apt-get installs the packages over themselves" apt install --reinstall "${debs[@]}"
check "tarnwick runs after the reinstall" /usr/bin/tarnwick --version
check "apt-get purges the packages" apt purge "${packages[@]}"
left() {
  local package status=0
  for package in "${packages[@]}"; do
    if dpkg-query -W -f='${db:Status-Abbrev}\n' "$package" 2>/dev/null | grep -q '^[^u]'; then
      echo "$package is still known to dpkg"
      status=1
    fi
  done
  return $status
}
check "no package is left" left
snapshot >"$work/after"
check "nothing else changed in /usr, /etc and /var/lib/dpkg/info" diff -u "$work/before" "$work/after"

echo "check-package: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
