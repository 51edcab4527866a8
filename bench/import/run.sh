#!/usr/bin/env bash
# End-to-end import benchmark: Ferrolune against the sqlite3 shell and
# sqlite-utils on the same 1,000,000 generated records (see bench/README.md).
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/setup.sh
missing=()
for p in sqlite3 sqlite-utils time; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target ferrolune
exec python3 bench/import/run.py "$@"
