#!/usr/bin/env bash
# Builds the Debian packages with dpkg-buildpackage from a copy of the tree's
# files (git's list: the tracked ones and new ones not ignored, as they are
# now) in build/deb/, then checks them with lintian: pedantic, info tags
# shown, any tag but an overridden one fails. The packages end up in
# build/deb/ (install them with: sudo apt-get install ./build/deb/*.deb).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-deps.sh package
out=build/deb
source=$out/tarnwick95
rm -rf "$out"
mkdir -p "$source"
git ls-files -z --cached --others --exclude-standard |
  tar --null --files-from=- --ignore-failed-read -cf - 2>/dev/null | tar -xf - -C "$source"
(cd "$source" && dpkg-buildpackage -us -uc -b -jauto >../build.log 2>&1) || {
  tail -40 "$out/build.log"
  echo "dpkg-buildpackage failed: $out/build.log" >&2
  exit 1
}
rm -rf "$source"
# A library whose symbols differ from its debian/*.symbols is told of here; the
# build itself goes on (see debian/rules).
if grep -q '^dpkg-gensymbols: warning' "$out/build.log"; then
  grep '^dpkg-gensymbols: warning' "$out/build.log" | sort | uniq -c
  echo "the libraries' symbols differ from debian/*.symbols (the differences are in $out/build.log);" \
    "scripts/update-symbols.sh writes them anew"
fi
changes=$(ls "$out"/tarnwick95_*.changes)
ls "$out"/*.deb
# lintian's spelling check of ELF files reads words out of every run of
# printable bytes, machine code included: fragments such as "<interface nam"
# or "of[o" come and go as the compiler lays the code out, and are no text of
# the programs. It is left out: any change of the code could fail the
# packages on such a fragment.
lintian --pedantic -I --tag-display-limit 0 --fail-on error,warning,info,pedantic \
  --suppress-tags spelling-error-in-binary "$changes"
