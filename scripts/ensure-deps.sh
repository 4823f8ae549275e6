#!/usr/bin/env bash
# Installs the Debian packages a task needs, if any are missing.
# Usage: scripts/ensure-deps.sh [--list] [run|test|bench|package] [extra-package ...]
#   run      building and running the programs
#   test     that, and the tests and benchmarks with the tools they drive
#   bench    that, and the other programs benchmarks compare ours with
#   package  building and checking the Debian packages
#   --list   prints the set on one line and installs nothing (the README
#            points here rather than keep a copy of the lists)
set -euo pipefail

# fontconfig's headers: its configuration is loaded beside the toolkit's start.
# Animated pictures: libwebp's headers, and the libraries a WebP recording
# loads (webp, webpmux); GIF is written by our own code.
# libwayland-dev and libxkbcommon-dev: the monitor's layer of the desktop on
# compositors with a layer shell talks to the compositor itself (client
# library and scanner) and reads its keymap.
run_packages=(cmake g++ make pkg-config qt6-base-dev zlib1g-dev libxcb1-dev libfontconfig-dev fonts-dejavu-core
  fonts-liberation2 libwebp-dev libwebp7 libwebpmux3 libwayland-dev libxkbcommon-dev)
# The desktop tests start Xvfb and openbox and drive the window with xdotool,
# wmctrl and xprop (x11-utils); the save's fault tests fail its system calls
# through strace.
# The bus tests start a private dbus-daemon and drive the server from
# Python clients too (python3-dbus, with GLib's main loop for signals) and
# from the shell (gdbus, libglib2.0-bin).
# The kilobyte form's test builds a German locale in a temporary folder from
# the locale sources (locales). The widgets' Designer plug-in is built and
# loaded with Designer's development files (qt6-tools-dev). The monitor runs
# under weston (natively, with Qt's Wayland plug-in, and through XWayland) and
# sway on their headless back ends; grim takes sway's screenshots, wtype types
# on sway's virtual keyboard, the tests' own pointer for sway is built on
# libwayland-dev, and a terminal of weston's (weston-terminal) is the window
# the monitor's layer goes above or under. The tests read recordings back
# with giflib's and libwebp's decoders.
test_packages=("${run_packages[@]}" libgtest-dev libgmock-dev libbenchmark-dev libgif-dev libgif7 libwebpdemux2
  xvfb xdotool openbox wmctrl x11-utils strace dbus-daemon dbus-bin libglib2.0-bin python3-dbus python3-gi locales
  qt6-tools-dev weston xwayland sway grim wtype qt6-wayland)
# The accessibility tests switch Qt's accessibility on through its private
# platform headers (qt6-base-private-dev) and read the monitor as a screen
# reader does, through the desktop's accessibility bus (at-spi2-core) and its
# Python client (python3-pyatspi).
test_packages+=(qt6-base-private-dev at-spi2-core python3-pyatspi)

# The Debian packages' build (debian/control's Build-Depends) and its checks:
# lintian, and appstream, desktop-file-utils and man-db for what they validate.
package_packages=("${run_packages[@]}" qt6-tools-dev dpkg-dev debhelper lintian appstream desktop-file-utils
  man-db dbus-daemon libglib2.0-bin)

# The recordings are held against gifsicle and img2webp (bench/record); the
# instruction counts of bench/instructions are callgrind's (valgrind).
bench_packages=("${test_packages[@]}" gifsicle webp valgrind)

list=false
if [ "${1:-}" = --list ]; then
  list=true
  shift
fi
# Without run, test, bench or package first, every argument is an extra package of the test set.
packages=("${test_packages[@]}")
case "${1:-}" in
  run) packages=("${run_packages[@]}"); shift ;;
  package) packages=("${package_packages[@]}"); shift ;;
  test) shift ;;
  bench) packages=("${bench_packages[@]}"); shift ;;
esac
packages+=("$@")
if $list; then
  echo "${packages[*]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}" >&2
# Another install running at the same time is waited for rather than failed on.
wait_for_lock=(-o DPkg::Lock::Timeout=600)
if [ "$(id -u)" -eq 0 ]; then
  apt-get "${wait_for_lock[@]}" update -qq
  DEBIAN_FRONTEND=noninteractive apt-get "${wait_for_lock[@]}" install -y -qq "${missing[@]}"
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  sudo apt-get "${wait_for_lock[@]}" update -qq
  sudo DEBIAN_FRONTEND=noninteractive apt-get "${wait_for_lock[@]}" install -y -qq "${missing[@]}"
else
  echo "These Debian packages are needed; install them and run again:" >&2
  echo "  sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
