#!/usr/bin/env bash
# Writes debian/<library package>.symbols from the packages scripts/package.sh
# built in build/deb/: every exported symbol, C++ ones demangled with the
# (c++) tag so that they read as the headers do and hold on every
# architecture's mangling. Run it after a change of the SDK's API, and read
# the difference: a symbol that goes away breaks the ABI (SONAME 0).
set -euo pipefail
cd "$(dirname "$0")/.."
version=$(dpkg-parsechangelog -S Version)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for deb in build/deb/libtarnwick95-*[0-9]_"$version"_*.deb; do
  package=$(dpkg-deb --field "$deb" Package)
  dpkg-deb -x "$deb" "$work/$package"
  # Every symbol afresh, mangled: the template in debian/ is what is replaced.
  dpkg-gensymbols -q -p"$package" -P"$work/$package" -v"$version" -c0 -I/dev/null -O"$work/$package.raw"
  {
    head -1 "$work/$package.raw"
    echo "* Build-Depends-Package: libtarnwick95-dev"
    tail -n +2 "$work/$package.raw" | while read -r symbol minimum; do
      name=${symbol%@*} node=${symbol##*@}
      if [[ $name == _Z* ]]; then
        echo " (c++)\"$(c++filt "$name")@$node\" $minimum"
      else
        echo " $symbol $minimum"
      fi
    done
  } >"debian/$package.symbols"
  echo "debian/$package.symbols: $(($(wc -l <"debian/$package.symbols") - 2)) symbols"
done
