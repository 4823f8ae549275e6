#!/usr/bin/env bash
# Builds a release, installs it into a temporary prefix and checks what a user
# and a client program get there: the list of installed files, the desktop
# entries and metainfo (with desktop-file-validate and appstreamcli when they
# are installed), the manual pages, every public header on its own, the CMake
# and pkg-config packages (by building examples/sdk against them, outside the
# tree) and, under Xvfb when it is installed, the windows' classes and icon.
# Usage: scripts/check-install.sh [BUILD-DIR]   (default build/install)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build/install}
scripts/ensure-deps.sh run desktop-file-utils appstream man-db x11-utils xvfb dbus-daemon libglib2.0-bin

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTARNWICK_TESTS=OFF -DTARNWICK_BENCH=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr/local -DCMAKE_INSTALL_LIBDIR=lib >/dev/null
cmake --build "$build" --parallel "$(nproc)" >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

failures=0
check() {  # check NAME COMMAND...: runs the command, reports and counts a failure
  local name=$1
  shift
  if "$@" >"$work/out" 2>&1; then
    echo "ok    $name"
  else
    echo "FAIL  $name"
    sed 's/^/      /' "$work/out"
    failures=$((failures + 1))
  fi
}
skip() { echo "skip  $1 ($2)"; }

# The installed files, against the list in the tree.
version=$(sed -n 's/^project(Tarnwick95 VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
list_files() { (cd "$prefix" && find . \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort); }
sdk_headers() {
  local header
  for header in automation/*.h platform/os/*.h platform/raster/*.h platform/forms/*.h platform/qt/*.h; do
    grep -q '^#include <Q' "$header" || echo "include/tarnwick/$header"
  done
}
expected_files() {
  {
    grep -v '^#' dist/installed-files.txt | sed "s/@VERSION@/$version/g"
    sdk_headers
    if [ -e bus/org.tarnwick.Tarnwick95.service.in ]; then echo share/dbus-1/services/org.tarnwick.Tarnwick95.service; fi
    # The Designer plug-in, built where Designer's development files are.
    if [ -d "$build/widgets/designer" ]; then echo lib/qt6/plugins/designer/libtarnwick95-designer.so; fi
  } | LC_ALL=C sort
}
check "installed files are the expected ones" diff -u <(expected_files) <(list_files)

share=$prefix/share
app=org.tarnwick.Tarnwick95
if command -v desktop-file-validate >/dev/null; then
  check "desktop entry is valid" desktop-file-validate "$share/applications/$app.desktop"
  check "autostart example is valid" desktop-file-validate "$share/doc/tarnwick95/examples/tarnwick-autostart.desktop"
else
  skip "desktop entries" "no desktop-file-validate"
fi
if command -v appstreamcli >/dev/null; then
  check "metainfo is valid" appstreamcli validate --no-net "$share/metainfo/$app.metainfo.xml"
else
  skip "metainfo" "no appstreamcli"
fi
# The prefix is given only now, at install time: what starts the program
# must still name it there.
program_named() {
  local entry
  for entry; do
    grep -qx "Exec=$prefix/bin/tarnwick" "$entry" || { grep -H '^Exec=' "$entry"; return 1; }
  done
}
check "desktop entries start the prefix's program" \
  program_named "$share/applications/$app.desktop" "$share/doc/tarnwick95/examples/tarnwick-autostart.desktop"
check "D-Bus activation starts the prefix's server" \
  scripts/check-bus-activation.sh "$share/dbus-1/services" "$prefix/bin/tarnwick"
check "tarnwick loads Qt Widgets only with its dialogs from the prefix (--allow-dialogs)" \
  scripts/check-dialogs-module.sh "$prefix/bin/tarnwick" "$(realpath "$prefix/lib/tarnwick95/qt-dialogs.so")"
for size in 16 32 48 64 128 256; do
  check "icon ${size}x$size" cmake -DFILE="$share/icons/hicolor/${size}x$size/apps/$app.png" \
    -DWIDTH=$size -DHEIGHT=$size -P dist/cmake/CheckPng.cmake
done

# Manual pages: NAME lines that lexgrog finds, and no warnings from man.
man_clean() {  # man_clean PAGE: renders it and fails on anything on stderr
  MANWIDTH=80 man --warnings -E UTF-8 -l "$1" 2>"$work/man-errors" >/dev/null
  if [ -s "$work/man-errors" ]; then cat "$work/man-errors"; return 1; fi
}
for program in tarnwick tarnwick-sign tarnwick-gallery; do
  page=$share/man/man1/$program.1
  if command -v lexgrog >/dev/null && command -v man >/dev/null; then
    check "$program(1) has a NAME line" lexgrog "$page"
    check "$program(1) renders cleanly" man_clean "$page"
  else
    skip "$program(1)" "no man-db"
  fi
  check "$program --help runs from the prefix" "$prefix/bin/$program" --help
done

# Each installed header compiles on its own, in a one-line source outside the
# tree and the prefix, against the installed headers alone: a header that
# leans on one left out of the SDK, or on a header before it, fails here. Qt's
# include path is given only to the headers that include Qt (themselves or
# through another installed header). The tree's warnings are errors here too.
include=$prefix/include/tarnwick
qt_flags=$(pkg-config --cflags Qt6Widgets | sed 's/\(^\| \)-I/\1-isystem /g')
declare -A qt_of
uses_qt() {  # uses_qt HEADER: whether HEADER includes Qt itself or through an installed header
  local header=$1 included
  [ -n "${qt_of[$header]:-}" ] && { [ "${qt_of[$header]}" = yes ]; return; }
  qt_of[$header]=no  # a header reached again while it is being read adds nothing
  if grep -q '^#include <Q' "$include/$header"; then
    qt_of[$header]=yes
  else
    for included in $(sed -n 's/^#include "\(.*\)"$/\1/p' "$include/$header"); do
      if [ -e "$include/$included" ] && uses_qt "$included"; then qt_of[$header]=yes; break; fi
    done
  fi
  [ "${qt_of[$header]}" = yes ]
}
compile_header() {  # compile_header HEADER qt|plain: a source that includes only HEADER
  local source=$work/headers/${1//\//_}.cpp flags=""
  printf '#include "%s"\n' "$1" >"$source"
  if [ "$2" = qt ]; then flags=$qt_flags; fi
  g++ -std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Werror -I"$include" $flags \
    "$source" || { echo "($1 does not compile alone)"; return 1; }
}
mkdir -p "$work/headers"
while read -r header; do
  if uses_qt "$header"; then echo "$header qt"; else echo "$header plain"; fi
done < <(cd "$include" && find . -name "*.h" | sed 's|^\./||' | LC_ALL=C sort) >"$work/headers/list"
export -f compile_header
export work include qt_flags
check "every installed header compiles alone against the installed headers" \
  bash -c '[ -s "$work/headers/list" ] && xargs -P "$(nproc)" -L 1 bash -c '\''compile_header "$0" "$1"'\'' <"$work/headers/list"'

# A client outside the tree: CMake's find_package, then pkg-config.
cp -r examples/sdk "$work/client"
check "examples/sdk configures with find_package" \
  cmake -S "$work/client" -B "$work/client-build" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release
check "examples/sdk builds" cmake --build "$work/client-build"
check "examples/sdk draws its PNG" env QT_QPA_PLATFORM=offscreen "$work/client-build/lcd-caption" "$work/cmake.png"
check "examples/sdk's PNG is 200 x 50" cmake -DFILE="$work/cmake.png" -DWIDTH=200 -DHEIGHT=50 -P dist/cmake/CheckPng.cmake
pc_build() {
  local flags
  flags=$(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags --libs tarnwick95)
  g++ -std=c++20 "$work/client/lcd-caption.cpp" -o "$work/pc-client" $flags -Wl,-rpath,"$prefix/lib" &&
    QT_QPA_PLATFORM=offscreen "$work/pc-client" "$work/pc.png" &&
    cmake -DFILE="$work/pc.png" -DWIDTH=200 -DHEIGHT=50 -P "$root/dist/cmake/CheckPng.cmake"
}
check "a client built with pkg-config draws its PNG" pc_build

# The README's Qt program, copied as a user copies it, builds against the package.
mkdir -p "$work/qt-client"
readme_block() {  # readme_block LANGUAGE: that block of the README's Qt-program section
  awk -v lang="$1" '/^## Using the components in a Qt program/ {on = 1; next} on && /^## / {exit}
    on && $0 == "```" lang {copy = 1; next} copy && /^```/ {exit} copy {print}' README.md
}
readme_block cmake >"$work/qt-client/CMakeLists.txt"
readme_block cpp >"$work/qt-client/main.cpp"
qt_client_build() {
  [ -s "$work/qt-client/CMakeLists.txt" ] && [ -s "$work/qt-client/main.cpp" ] &&
    cmake -S "$work/qt-client" -B "$work/qt-client-build" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release &&
    cmake --build "$work/qt-client-build"
}
check "the README's Qt program builds with Tarnwick95::widgets" qt_client_build

# The windows' classes: the monitor's matches its desktop entry, the examples
# have their own, and the monitor's window carries its icon.
# window.sh PROGRAM TITLE [icon]: prints WM_CLASS and the icon's size of its
# window, waiting for the icon too when asked to.
cat >"$work/window.sh" <<'SCRIPT'
XDG_CONFIG_HOME="$WORK/config" "$PREFIX/bin/$1" >/dev/null 2>&1 &
pid=$! class="" icon=""
# The window may show in the tree a moment before its properties are set.
for _ in $(seq 300); do
  id=$(xwininfo -root -tree 2>/dev/null | grep "\"$2\": (" | head -1 | awk '{print $1}')
  if [ -n "$id" ]; then
    class=$(xprop -id "$id" WM_CLASS 2>/dev/null | sed -n 's/.*= //p')
    icon=$(xprop -id "$id" _NET_WM_ICON 2>/dev/null | sed -n 's/.*Icon (\(.*\)):.*/\1/p' | head -1)
    [ -n "$class" ] && { [ -n "$icon" ] || [ "${3:-}" != icon ]; } && break
  fi
  sleep 0.1
done
echo "$class"
echo "$icon"
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
exit 0
SCRIPT
# xvfb-run -a can lose the race for a free display to another X server
# starting at the same moment: then it is tried again.
window_of() {
  local seen="" attempt
  for attempt in 1 2 3; do
    seen=$(WORK=$work PREFIX=$prefix xvfb-run -a bash "$work/window.sh" "$@" 2>/dev/null) || true
    [ -n "$(head -1 <<<"$seen")" ] && break
  done
  echo "$seen"
}
window_classes() {
  mkdir -p "$work/config"
  local wanted monitor sign gallery
  wanted=$(sed -n 's/^StartupWMClass=//p' "$share/applications/$app.desktop")
  monitor=$(window_of tarnwick "Tarnwick 95" icon)
  sign=$(window_of tarnwick-sign "Tarnwick Sign")
  gallery=$(window_of tarnwick-gallery "Tarnwick 95 - C3D gallery")
  echo "monitor: $monitor / sign: $sign / gallery: $gallery / StartupWMClass=$wanted"
  [ "$(head -1 <<<"$monitor")" = "\"tarnwick\", \"$wanted\"" ] &&
    [ "$(sed -n 2p <<<"$monitor")" = "32 x 32" ] &&
    [ "$(head -1 <<<"$sign")" = '"tarnwick-sign", "Tarnwick95Sign"' ] &&
    [ "$(head -1 <<<"$gallery")" = '"tarnwick-gallery", "Tarnwick95Gallery"' ]
}
if command -v xvfb-run >/dev/null && command -v xprop >/dev/null && command -v xwininfo >/dev/null; then
  check "window classes and icon under Xvfb" window_classes
else
  skip "window classes" "no xvfb-run, xprop or xwininfo"
fi

if [ "$failures" -ne 0 ]; then
  echo "install check: $failures check(s) failed"
  exit 1
fi
echo "install check: every check passed"
