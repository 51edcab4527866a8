#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR as a package build does, then
# checks what landed: exactly the expected files, an executable that runs,
# and a desktop entry, metainfo, icons and MIME types the desktop tools take.
set -eu
build=$1 version=$2
id=io.github.orvanto.Ferrolune
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
DESTDIR=$dest cmake --install "$build" --prefix /usr >/dev/null
root=$dest/usr

expected="bin/ferrolune
share/applications/$id.desktop
share/bash-completion/completions/ferrolune
share/doc/ferrolune/README.md
share/doc/ferrolune/changelog.gz
share/doc/ferrolune/copyright
share/icons/hicolor/128x128/apps/$id.png
share/icons/hicolor/16x16/apps/$id.png
share/icons/hicolor/22x22/apps/$id.png
share/icons/hicolor/24x24/apps/$id.png
share/icons/hicolor/256x256/apps/$id.png
share/icons/hicolor/32x32/apps/$id.png
share/icons/hicolor/48x48/apps/$id.png
share/icons/hicolor/64x64/apps/$id.png
share/icons/hicolor/scalable/apps/$id.svg
share/man/man1/ferrolune.1.gz
share/metainfo/$id.metainfo.xml
share/mime/packages/$id.xml"
actual=$(cd "$root" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
if [ "$actual" != "$(LC_ALL=C sort <<<"$expected")" ]; then
  diff <(LC_ALL=C sort <<<"$expected") <(echo "$actual") || true
  echo "FAILED: installed files differ (< expected, > installed)"
  exit 1
fi
# Nothing outside the prefix.
[ "$(ls -A "$dest")" == "usr" ] || { ls -A "$dest"; echo "FAILED: files outside the prefix"; exit 1; }

out=$("$root/bin/ferrolune" --version)
[ "$out" == "Ferrolune $version" ] || { echo "FAILED: --version printed '$out'"; exit 1; }

# The PNGs are the sizes their folders say.
for png in "$root"/share/icons/hicolor/*x*/apps/$id.png; do
  size=$(basename "$(dirname "$(dirname "$png")")")
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4, $7*256+$8}')
  [ "${w}x${h}" == "$size" ] || { echo "FAILED: $png is ${w}x${h}"; exit 1; }
done

desktop-file-validate "$root/share/applications/$id.desktop"
# The metainfo with its desktop entry and icons, as software centres read them.
appstreamcli validate-tree --no-net "$root" >/dev/null || { appstreamcli validate-tree --no-net "$root"; exit 1; }

# The session types are known once the MIME database is rebuilt.
update-mime-database "$root/share/mime"
grep -qx '50:application/x-ferrolune-jif:\*.jif' "$root/share/mime/globs2" || { cat "$root/share/mime/globs2"; exit 1; }
grep -qx '50:application/x-ferrolune-jin:\*.jin' "$root/share/mime/globs2" || { cat "$root/share/mime/globs2"; exit 1; }

# The manual page is found by name.
MANPATH=$root/share/man man -w ferrolune | grep -q "^$root/share/man/man1/ferrolune.1.gz$"
echo "installed and checked in $dest"
