#!/usr/bin/env bash
# Sets up a fresh machine, builds Ferrolune in Release and runs one
# unattended import: the example orders JSON into a new SQLite database in a
# demo folder. Prints the job's log and the imported rows.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --target ferrolune -j2

demo="${TMPDIR:-/tmp}/ferrolune-demo"
rm -rf "$demo"
mkdir -p "$demo"
cp examples/orders.jif examples/orders.json "$demo/"
sqlite3 "$demo/demo.db" < examples/create_orders.sql

cd "$demo"
status=0
"$root/build/ferrolune" session=orders.jif sqlite_database=demo.db logfile=demo.log || status=$?

echo "ferrolune exited with status $status; log $demo/demo.log:"
cat demo.log
echo
echo "Rows in $demo/demo.db, table orders:"
sqlite3 -header -column demo.db 'SELECT * FROM orders'
exit "$status"
