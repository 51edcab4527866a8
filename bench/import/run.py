#!/usr/bin/env python3
"""Imports the same generated records with Ferrolune, the sqlite3 shell and
sqlite-utils, 3 rounds interleaved, and prints median wall time, peak RSS,
rows and a checksum per tool plus each tool's time relative to Ferrolune's.
The one-command import (source=...) is measured against the session import:
into the existing table, with the table created from a pass over the file,
and from the gzip-compressed JSON Lines file."""
import gzip
import os
import re
import shutil
import sqlite3
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
WORK = os.environ.get("BENCH_DIR", "/tmp/ferrolune-bench")
N = int(os.environ.get("BENCH_RECORDS", "1000000"))
ROUNDS = int(os.environ.get("BENCH_ROUNDS", "3"))
EXE = os.environ.get("FERROLUNE_EXE", os.path.join(ROOT, "build", "ferrolune"))
# Another build (the one before a change) measured in the same rounds.
BASE_EXE = os.environ.get("FERROLUNE_BASE_EXE")

TABLE = ("CREATE TABLE t (id INTEGER, name TEXT, price REAL, qty INTEGER, active BOOLEAN, "
         "created DATETIME, note TEXT, city TEXT)")
CHECKSUM = ("SELECT count(*), sum(id), sum(qty), printf('%.2f', sum(price)), sum(active), "
            "count(note), total(length(note)), total(length(name)), total(length(city)) FROM t")
FIELDS = ("id*INTEGER**|name*TEXT**|price*REAL**|qty*INTEGER**|active*BOOLEAN**|"
          "created*DATETIME*yyyy-mm-dd hh24:mi:ss*|note*TEXT**|city*TEXT**")


def session(path, source):
    keys = [("ConvertType", "JsonToTable"), ("SourceType", "Json"), ("DestType", "Table"),
            ("SourceStoreType", "File"), ("SourceFile", source), ("DataItem", "[]"),
            ("Sublevel", "1"), ("ArrayDataMode", "Use First Item"), ("DestTable", "t"),
            ("LoadType", "0"), ("DestFields", FIELDS), ("ErrorsToAllow", "0")]
    with open(path, "w", newline="") as f:
        f.write("[Load]\r\n" + "".join("%s=%s\r\n" % kv for kv in keys))


def fresh_db(path, create=True):
    for p in (path, path + "-journal", path + "-wal"):
        if os.path.exists(p):
            os.remove(p)
    con = sqlite3.connect(path)
    if create:
        con.execute(TABLE)
    con.commit()
    con.close()


def timed(cmd):
    out = subprocess.run(["/usr/bin/time", "-v"] + cmd, capture_output=True, text=True)
    if out.returncode != 0:
        sys.stderr.write(out.stdout + out.stderr)
        raise SystemExit("command failed: %s" % " ".join(cmd))
    wall = re.search(r"Elapsed \(wall clock\) time.*: (?:(\d+):)?(\d+):([\d.]+)", out.stderr)
    seconds = (int(wall.group(1) or 0) * 3600 + int(wall.group(2)) * 60 + float(wall.group(3)))
    rss = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", out.stderr).group(1))
    cpu = sum(float(re.search(r"%s time \(seconds\): ([\d.]+)" % kind, out.stderr).group(1))
              for kind in ("User", "System"))
    return seconds, rss, cpu


def main():
    os.makedirs(WORK, exist_ok=True)
    array = os.path.join(WORK, "records.json")
    lines = os.path.join(WORK, "records.jsonl")
    if not (os.path.exists(array) and os.path.exists(lines)) or os.environ.get("BENCH_REGEN"):
        print("generating %d records in %s ..." % (N, WORK), flush=True)
        subprocess.run([sys.executable, os.path.join(HERE, "gen_data.py"), str(N), array, lines], check=True)
    packed = lines + ".gz"
    if not os.path.exists(packed) or os.path.getmtime(packed) < os.path.getmtime(lines):
        with open(lines, "rb") as src, gzip.open(packed, "wb", compresslevel=6) as dst:
            while True:
                chunk = src.read(1 << 20)
                if not chunk:
                    break
                dst.write(chunk)
    db = os.path.join(WORK, "t.sqlite")
    quick = ["sqlite_database=" + db, "table=t", "date_format=created:yyyy-mm-dd hh24:mi:ss",
             "errors_to_allow=0"]
    session(os.path.join(WORK, "array.jif"), array)
    session(os.path.join(WORK, "lines.jif"), lines)
    select = ("INSERT INTO t SELECT json_extract(value,'$.id'), json_extract(value,'$.name'), "
              "json_extract(value,'$.price'), json_extract(value,'$.qty'), json_extract(value,'$.active'), "
              "json_extract(value,'$.created'), json_extract(value,'$.note'), json_extract(value,'$.city') "
              "FROM json_each(readfile('%s'));" % array)
    tools = [
        ("ferrolune (JSON Lines)", lambda: [EXE, "session=" + os.path.join(WORK, "lines.jif"),
                                            "sqlite_database=" + db, "logfile=" + os.path.join(WORK, "lines.log")]),
        ("ferrolune (array)", lambda: [EXE, "session=" + os.path.join(WORK, "array.jif"),
                                       "sqlite_database=" + db, "logfile=" + os.path.join(WORK, "array.log")]),
        # One core only: what the run costs where it cannot spread its work.
        ("ferrolune 1 core (JSON Lines)", lambda: ["taskset", "-c", "0", EXE,
                                                   "session=" + os.path.join(WORK, "lines.jif"),
                                                   "sqlite_database=" + db, "logfile=" + os.path.join(WORK, "lines.log")]),
        ("quick (JSON Lines)", lambda: [EXE, "source=" + lines] + quick),
        ("quick create (JSON Lines)", lambda: [EXE, "source=" + lines] + quick),
        ("quick (JSON Lines .gz)", lambda: [EXE, "source=" + packed] + quick),
        ("sqlite3 shell (array)", lambda: ["sqlite3", db, "BEGIN; " + select + " COMMIT;"]),
        ("sqlite-utils --nl", lambda: ["sqlite-utils", "insert", db, "t", lines, "--nl"]),
        ("sqlite-utils (array)", lambda: ["sqlite-utils", "insert", db, "t", array]),
    ]
    if BASE_EXE:
        tools[3:3] = [
            ("base (JSON Lines)", lambda: [BASE_EXE, "session=" + os.path.join(WORK, "lines.jif"),
                                           "sqlite_database=" + db, "logfile=" + os.path.join(WORK, "lines.log")]),
            ("base (array)", lambda: [BASE_EXE, "session=" + os.path.join(WORK, "array.jif"),
                                      "sqlite_database=" + db, "logfile=" + os.path.join(WORK, "array.log")]),
            ("base 1 core (JSON Lines)", lambda: ["taskset", "-c", "0", BASE_EXE,
                                                  "session=" + os.path.join(WORK, "lines.jif"),
                                                  "sqlite_database=" + db, "logfile=" + os.path.join(WORK, "lines.log")]),
        ]
    only = os.environ.get("BENCH_TOOLS")
    if only:
        tools = [t for t in tools if any(k in t[0] for k in only.split(","))]
    # A reference tool this machine lacks (sqlite-utils comes from PyPI) is
    # left out, and said so, rather than failing the whole run.
    missing = [name for name, cmd in tools if not shutil.which(cmd()[0])]
    for name in missing:
        print("not installed, left out: %s" % name)
    tools = [t for t in tools if t[0] not in missing]
    results = {name: [] for name, _ in tools}
    cpu = {name: [] for name, _ in tools}
    checks = {}
    for r in range(ROUNDS):
        for name, cmd in tools:
            fresh_db(db, create="create" not in name)
            seconds, rss, used = timed(cmd())
            cpu[name].append(used)
            con = sqlite3.connect(db)
            checks[name] = con.execute(CHECKSUM).fetchone()
            con.close()
            results[name].append((seconds, rss))
            print("round %d  %-24s %7.2f s  %8.1f MB  %7.2f s CPU" % (r + 1, name, seconds, rss / 1024.0, used),
                  flush=True)
    base = statistics.median(s for s, _ in results[tools[0][0]]) if tools else 1
    ref_names = [n for n, _ in tools if n.startswith("ferrolune")]
    print()
    print("%-24s %10s %12s %10s %s" % ("tool", "median s", "peak RSS MB", "rows", "time / ferrolune (same file)"))
    for name, _ in tools:
        med = statistics.median(s for s, _ in results[name])
        rss = max(m for _, m in results[name]) / 1024.0
        same = "ferrolune (JSON Lines)" if ("--nl" in name or "Lines" in name) else "ferrolune (array)"
        ref = statistics.median(s for s, _ in results[same]) if same in results else base
        print("%-24s %10.2f %12.1f %10d %.2fx" % (name, med, rss, checks[name][0], med / ref))
    def median(name):
        return statistics.median(s for s, _ in results[name])
    for a, b, goal in (("quick (JSON Lines)", "ferrolune (JSON Lines)", 1.05),
                       ("quick create (JSON Lines)", "ferrolune (JSON Lines)", 1.5),
                       ("quick (JSON Lines .gz)", "quick (JSON Lines)", 1.3)):
        if a in results and b in results:
            # The best round shows the cost with the least interference from
            # other work on the machine.
            best_a = min(s for s, _ in results[a])
            best_b = min(s for s, _ in results[b])
            # CPU time (user + system) is what the machine's other work
            # disturbs least.
            print("%s / %s: %.2fx median, %.2fx best, %.2fx CPU time (goal <= %.2fx)"
                  % (a, b, median(a) / median(b), best_a / best_b,
                     statistics.median(cpu[a]) / statistics.median(cpu[b]), goal))
    for a, b, goal in (("ferrolune 1 core (JSON Lines)", "ferrolune (JSON Lines)", None),
                       ("ferrolune 1 core (JSON Lines)", "base 1 core (JSON Lines)", 1.05),
                       ("ferrolune (JSON Lines)", "base (JSON Lines)", None),
                       ("ferrolune (array)", "base (array)", None)):
        if a in results and b in results:
            print("%s / %s: %.2fx median, %.2fx best, %.2fx CPU time%s"
                  % (a, b, median(a) / median(b), min(s for s, _ in results[a]) / min(s for s, _ in results[b]),
                     statistics.median(cpu[a]) / statistics.median(cpu[b]),
                     " (goal <= %.2fx)" % goal if goal else ""))
    for name in results:
        if "Lines" in name and name.startswith(("ferrolune", "quick")):
            print("%s peak RSS: %.1f MB (goal < 100 MB)" % (name, max(m for _, m in results[name]) / 1024.0))
    if "sqlite3 shell (array)" in results:
        shell = statistics.median(s for s, _ in results["sqlite3 shell (array)"])
        for name in ref_names + [n for n, _ in tools if n.startswith("base")]:
            med = statistics.median(s for s, _ in results[name])
            print("sqlite3 shell (array) / %s: %.2fx" % (name, shell / med))
    distinct = set(checks.values())
    print()
    print("checksums:", "all equal" if len(distinct) == 1 else "DIFFER")
    for name, value in checks.items():
        print("  %-24s %s" % (name, value))
    if len(distinct) != 1 or any(c[0] != N for c in checks.values()):
        raise SystemExit("tools disagree on the imported rows")


if __name__ == "__main__":
    main()
