#!/usr/bin/env python3
"""Child Tables against items kept as JSON text: the same generated orders
(BENCH_RECORDS, default 1,000,000, 3 items each) imported by the one-command
import into a new table, once with array_data=child (orders + orders_items)
and once as they are (items as a JSON text column), rounds interleaved.
Prints the median wall time of each and their ratio (goal: at most 1.5),
and checks that orders_items holds every item."""
import os
import statistics
import subprocess
import sqlite3
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
WORK = os.environ.get("BENCH_DIR", "/tmp/ferrolune-bench")
N = int(os.environ.get("BENCH_RECORDS", "1000000"))
ROUNDS = int(os.environ.get("BENCH_ROUNDS", "3"))
EXE = os.environ.get("FERROLUNE_EXE", os.path.join(ROOT, "build", "ferrolune"))
ITEMS = 3


def run(source, db, mode):
    for suffix in ("", "-journal", "-wal", "-shm"):
        if os.path.exists(db + suffix):
            os.remove(db + suffix)
    args = [EXE, "source=" + source, "sqlite_database=" + db, "table=orders"]
    if mode:
        args.append("array_data=" + mode)
    start = time.monotonic()
    done = subprocess.run(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    elapsed = time.monotonic() - start
    if done.returncode != 0:
        sys.exit("ferrolune failed (%s): %s" % (mode or "json text", done.stderr))
    return elapsed


def main():
    os.makedirs(WORK, exist_ok=True)
    source = os.path.join(WORK, "orders-%d.jsonl" % N)
    if not os.path.exists(source):
        subprocess.run([sys.executable, os.path.join(HERE, "gen_orders.py"), str(N), source, str(ITEMS)], check=True)
    db = os.path.join(WORK, "orders.db")
    times = {"json text": [], "child": []}
    for _ in range(ROUNDS):
        times["json text"].append(run(source, db, None))
        times["child"].append(run(source, db, "child"))
    con = sqlite3.connect(db)
    orders, items = con.execute("select (select count(*) from orders), (select count(*) from orders_items)").fetchone()
    orphans = con.execute("pragma foreign_key_check").fetchall()
    con.close()
    if orders != N or items != N * ITEMS or orphans:
        sys.exit("wrong result: %d orders, %d items, %d orphans" % (orders, items, len(orphans)))
    text = statistics.median(times["json text"])
    child = statistics.median(times["child"])
    print("%d orders x %d items, median of %d rounds" % (N, ITEMS, ROUNDS))
    print("items as JSON text: %.2f s" % text)
    print("child tables:       %.2f s (orders %d rows, orders_items %d rows)" % (child, orders, items))
    print("ratio child / json text: %.2f (goal <= 1.50)" % (child / text))


if __name__ == "__main__":
    main()
