#!/usr/bin/env bash
# Sets up a fresh machine, builds Ferrolune in Release and runs the main job
# unattended: creates a demo SQLite database with an SQL script, then imports
# examples/orders.json into it through the session examples/orders.jif.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --target ferrolune -j2

demo="${TMPDIR:-/tmp}/ferrolune-demo"
rm -rf "$demo"
mkdir -p "$demo"
# The example session names its JSON file relative to the folder it runs in.
cp examples/orders.jif examples/orders.json examples/create_orders.sql "$demo/"
cd "$demo"

status=0
touch demo.db  # an empty file is an empty database; a logon never creates one
"$root/build/ferrolune" dest_sql=create_orders.sql sqlite_database=demo.db logfile=demo.log || status=$?
if [ "$status" -eq 0 ]; then
  "$root/build/ferrolune" session=orders.jif sqlite_database=demo.db logfile=demo.log || status=$?
fi

echo "Log ($demo/demo.log):"
cat demo.log
echo
echo "ferrolune exited with status $status"
echo "Database: $demo/demo.db"
echo "Log:      $demo/demo.log"
echo "Rows in table orders: $(sqlite3 demo.db 'SELECT count(*) FROM orders')"
sqlite3 -header -column demo.db 'SELECT id, customer_name, ordered, shipped, total, first_sku, paid, note FROM orders'
exit "$status"
