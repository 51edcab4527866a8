#!/usr/bin/env python3
"""Peak memory and time of the one-command import on the inputs that once
grew with their size (see bench/README.md, "Flat memory"):

- an array document against the same records as JSON Lines, plain and .gz
  (goal: peak RSS < 100 MB, time within 1.1x of JSON Lines);
- one record holding a 200 MB string (goal: stored intact, peak < 700 MB);
- 3 GiB of zeros in a .zst, and one 1 GiB record in a .gz (goal: a clear
  error or a rejected record within 30 s, peak < 600 MB).

Each run is `ferrolune source=FILE sqlite_database=DB table=t` under
/usr/bin/time -v into a fresh database. Environment: BENCH_MB (size of the
array document, default 1000), BENCH_ROUNDS (3), BENCH_DIR
(/tmp/ferrolune-bench-memory), BENCH_BIG_MB (the long string, 200),
BENCH_ZERO_GB (3), BENCH_RECORD_GB (1), BENCH_REGEN=1, BENCH_ONLY (a
comma-separated list of: array, string, bombs)."""
import gzip
import os
import re
import sqlite3
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
WORK = os.environ.get("BENCH_DIR", "/tmp/ferrolune-bench-memory")
MB = int(os.environ.get("BENCH_MB", "1000"))
ROUNDS = int(os.environ.get("BENCH_ROUNDS", "3"))
BIG_MB = int(os.environ.get("BENCH_BIG_MB", "200"))
ZERO_GB = float(os.environ.get("BENCH_ZERO_GB", "3"))
RECORD_GB = float(os.environ.get("BENCH_RECORD_GB", "1"))
REGEN = os.environ.get("BENCH_REGEN") == "1"
ONLY = [s for s in os.environ.get("BENCH_ONLY", "array,string,bombs").split(",") if s]
EXE = os.environ.get("FERROLUNE_EXE", os.path.join(ROOT, "build", "ferrolune"))
# gen_data.py writes about 178 bytes a record.
RECORD_BYTES = 178


def timed(args, allow_fail=False):
    db = os.path.join(WORK, "bench.db")
    for p in (db, db + "-journal", db + "-wal"):
        if os.path.exists(p):
            os.remove(p)
    cmd = ["/usr/bin/time", "-v", EXE] + args + ["sqlite_database=" + db, "table=t"]
    out = subprocess.run(cmd, capture_output=True, text=True, cwd=WORK)
    if out.returncode not in (0, 2) and not allow_fail:
        sys.stderr.write(out.stdout + out.stderr)
        raise SystemExit("command failed: %s" % " ".join(cmd))
    wall = re.search(r"Elapsed \(wall clock\) time.*: (?:(\d+):)?(\d+):([\d.]+)", out.stderr)
    seconds = int(wall.group(1) or 0) * 3600 + int(wall.group(2)) * 60 + float(wall.group(3))
    rss = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", out.stderr).group(1)) / 1024.0
    cpu = sum(float(re.search(r"%s time \(seconds\): ([\d.]+)" % k, out.stderr).group(1)) for k in ("User", "System"))
    said = [l for l in out.stderr.splitlines() if l.startswith("ferrolune:")]
    return {"wall": seconds, "rss": rss, "cpu": cpu, "status": out.returncode, "said": said, "db": db}


def array_files():
    n = MB * 1000000 // RECORD_BYTES
    array = os.path.join(WORK, "records.json")
    lines = os.path.join(WORK, "records.jsonl")
    if REGEN or not os.path.exists(array):
        subprocess.run([sys.executable, os.path.join(HERE, "gen_data.py"), str(n), array, lines], check=True)
    gz = array + ".gz"
    if REGEN or not os.path.exists(gz):
        subprocess.run("gzip -1 -c '%s' > '%s'" % (array, gz), shell=True, check=True)
    return n, array, lines, gz


def bench_array():
    n, array, lines, gz = array_files()
    print("array document: %d records, %.0f MB (%.0f MB as .gz)" %
          (n, os.path.getsize(array) / 1e6, os.path.getsize(gz) / 1e6))
    runs = {"JSON Lines": [], "array": [], "array .gz": []}
    for _ in range(ROUNDS):
        for name, path in (("JSON Lines", lines), ("array", array), ("array .gz", gz)):
            r = timed(["source=" + path])
            rows = sqlite3.connect(r["db"]).execute("SELECT count(*) FROM t").fetchone()[0]
            if rows != n:
                raise SystemExit("%s: %d rows, expected %d" % (name, rows, n))
            runs[name].append(r)
    ref = runs["JSON Lines"]
    print("| input | wall (median) | best | CPU (median) | peak RSS (max) | vs JSON Lines: best / CPU |")
    print("|---|---|---|---|---|---|")
    for name, rs in runs.items():
        best = min(r["wall"] for r in rs)
        cpu = statistics.median(r["cpu"] for r in rs)
        print("| %s | %.2f s | %.2f s | %.2f s | %.0f MB | %.2fx / %.2fx |" % (
            name, statistics.median(r["wall"] for r in rs), best, cpu, max(r["rss"] for r in rs),
            best / min(r["wall"] for r in ref), cpu / statistics.median(r["cpu"] for r in ref)))


def bench_string():
    path = os.path.join(WORK, "bigstring.jsonl")
    size = BIG_MB * 1000000
    if REGEN or not os.path.exists(path):
        with open(path, "w") as f:
            f.write('{"id": 1, "s": "a"}\n{"id": 2, "s": "')
            chunk = "x" * 1000000
            for _ in range(BIG_MB):
                f.write(chunk)
            f.write('"}\n{"id": 3, "s": "c"}\n')
    r = timed(["source=" + path])
    got = sqlite3.connect(r["db"]).execute("SELECT length(s) FROM t WHERE id = 2").fetchone()
    print("| %d MB string record | %.2f s | %.2f s | %.0f MB | stored length %s (%s) |" % (
        BIG_MB, r["wall"], r["cpu"], r["rss"], got[0] if got else None, "intact" if got and got[0] == size else "NOT intact"))


def bench_bombs():
    zst = os.path.join(WORK, "zeros.json.zst")
    if REGEN or not os.path.exists(zst):
        subprocess.run("head -c %d /dev/zero | zstd -q -19 -o '%s' -f" % (int(ZERO_GB * (1 << 30)), zst),
                       shell=True, check=True)
    rec = os.path.join(WORK, "record.jsonl.gz")
    if REGEN or not os.path.exists(rec):
        with gzip.open(rec, "wb", compresslevel=1) as f:
            f.write(b'{"id": 1}\n{"id": 2, "s": "')
            chunk = b"x" * (1 << 20)
            for _ in range(int(RECORD_GB * 1024)):
                f.write(chunk)
            f.write(b'"}\n{"id": 3}\n')
    for name, path in (("%.0f GiB of zeros, .zst (%.0f KB)" % (ZERO_GB, os.path.getsize(zst) / 1e3), zst),
                       ("%.0f GiB record, .gz (%.1f MB)" % (RECORD_GB, os.path.getsize(rec) / 1e6), rec)):
        r = timed(["source=" + path], allow_fail=True)
        said = " / ".join(r["said"])[:160]
        print("| %s | %.2f s | %.2f s | %.0f MB | exit %d: %s |" % (name, r["wall"], r["cpu"], r["rss"], r["status"], said))


def main():
    os.makedirs(WORK, exist_ok=True)
    if "array" in ONLY:
        bench_array()
    if "string" in ONLY or "bombs" in ONLY:
        print("| input | wall | CPU | peak RSS | outcome |")
        print("|---|---|---|---|---|")
    if "string" in ONLY:
        bench_string()
    if "bombs" in ONLY:
        bench_bombs()


if __name__ == "__main__":
    main()
