#!/usr/bin/env bash
# Builds the Debian package build/package/tarnwick95_<version>_amd64.deb with
# Debian's hardening flags, and runs lintian on it (errors fail the script;
# warnings are printed). Install it with: sudo apt install ./build/package/tarnwick95_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-deps.sh run dpkg-dev lintian file
build=build/package
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
LDFLAGS=$(dpkg-buildflags --get LDFLAGS) \
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTARNWICK_TESTS=OFF -DTARNWICK_BENCH=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr -DTARNWICK_PACKAGE=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)" >/dev/null
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/tarnwick95_*_amd64.deb)
# CPack writes maintainer scripts for packages with shared libraries; the
# package's ldconfig trigger does their work, so they are taken out.
unpacked=$build/unpacked
rm -rf "$unpacked"
dpkg-deb --raw-extract "$deb" "$unpacked"
rm -f "$unpacked"/DEBIAN/postinst "$unpacked"/DEBIAN/postrm
dpkg-deb --root-owner-group -Zxz --build "$unpacked" "$deb" >/dev/null
rm -rf "$unpacked"
echo "$deb"
dpkg-deb --field "$deb" Package Version Architecture Depends
lintian --fail-on error --tag-display-limit 0 "$deb"
