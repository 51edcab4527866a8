#!/usr/bin/env bash
# Builds the Debian package ferrolune_<version>_amd64.deb from a Release
# build (CPack, dependencies computed by dpkg-shlibdeps) and checks it with
# lintian: errors fail the script, warnings and notes are shown.
# Usage: bash scripts/package.sh [build-folder]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
if ! command -v dpkg-deb >/dev/null || ! command -v dpkg-shlibdeps >/dev/null; then
  echo "package.sh: dpkg-deb or dpkg-shlibdeps missing (not a Debian system?); no package built."
  exit 0
fi
bash scripts/setup.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --target ferrolune ferrolune_docs
rm -f "$build"/ferrolune_*.deb
(cd "$build" && cpack -G DEB)
deb=$(ls "$build"/ferrolune_*.deb)
echo "== $deb"
dpkg-deb --field "$deb"
echo "== lintian"
# --fail-on error: warnings are reported, only errors fail the build.
lintian --info --display-info --fail-on error "$deb"
echo "package.sh: $deb built; lintian found no errors."
