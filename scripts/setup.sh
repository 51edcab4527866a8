#!/usr/bin/env bash
# Installs every Debian package Ferrolune needs to build, test and benchmark.
# Idempotent: safe to run again.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git
  libsqlite3-dev sqlite3
  libpcre2-dev
  libcurl4-openssl-dev ca-certificates
  zlib1g-dev libzstd-dev
  libxxhash-dev
  nettle-dev
  qt6-base-dev libgl-dev libqscintilla2-qt6-dev libqt6svg6
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  rapidjson-dev clang
  python3 time xdg-utils cron ccache
  locales
  # Installing and packaging, and the tools their tests check with.
  dpkg-dev file lintian desktop-file-utils appstream shared-mime-info
  man-db groff-base bsdextrautils bash-completion librsvg2-bin
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
