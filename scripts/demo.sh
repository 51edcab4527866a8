#!/usr/bin/env bash
# Sets up a fresh machine, builds Ferrolune in Release, runs one unattended
# job against a new SQLite file in a demo folder and prints the log it wrote.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --target ferrolune -j2

demo="${TMPDIR:-/tmp}/ferrolune-demo"
rm -rf "$demo"
mkdir -p "$demo"
log="$demo/demo.log"
status=0
./build/ferrolune "sqlite_database=$demo/demo.db" "logfile=$log" || status=$?

echo "ferrolune exited with status $status; log $log:"
cat "$log"
exit "$status"
