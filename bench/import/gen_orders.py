#!/usr/bin/env python3
"""Writes N orders (fixed seed) as JSON Lines, each with ITEMS items:
id, customer, placed, total, items[{sku, qty, price}]."""
import json
import random
import sys


def main():
    n = int(sys.argv[1])
    path = sys.argv[2]
    items = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    rng = random.Random(20261214)
    names = ["Ada", "Grace", "Alan", "Edsger", "Barbara", "Donald", "Ken", "Dennis"]
    with open(path, "w") as out:
        for i in range(1, n + 1):
            lines = [{"sku": "SKU-%05d" % rng.randrange(100000), "qty": rng.randrange(1, 20),
                      "price": round(rng.uniform(0.5, 500.0), 2)} for _ in range(items)]
            record = {
                "id": i,
                "customer": "%s %d" % (rng.choice(names), rng.randrange(100000)),
                "placed": "2026-%02d-%02d" % (rng.randrange(1, 13), rng.randrange(1, 29)),
                "total": round(sum(x["qty"] * x["price"] for x in lines), 2),
                "items": lines,
            }
            out.write(json.dumps(record, separators=(",", ":")) + "\n")


if __name__ == "__main__":
    main()
