#!/usr/bin/env python3
"""Writes N records (fixed seed) as a JSON array document with one record per
line and as JSON Lines: id, name, price, qty, active, created, note, city."""
import json
import random
import sys

def main():
    n = int(sys.argv[1])
    array_path, lines_path = sys.argv[2], sys.argv[3]
    rng = random.Random(20261213)
    names = ["Ada", "Grace", "Alan", "Edsger", "Barbara", "Donald", "Ken", "Dennis",
             "Margaret", "Linus", "Guido", "Bjarne", "Niklaus", "John", "Frances"]
    cities = ["Oslo", "Rome", "Lyon", "Kyiv", "Lima", "Porto", "Cork", "Graz", "Bern",
              "Turku", "Split", "Gent", "Brno", "Riga", "Pula"]
    words = ["fragile", "gift", "urgent", "leave at door", "call first", "back entrance"]
    with open(array_path, "w") as arr, open(lines_path, "w") as lines:
        arr.write("[\n")
        for i in range(1, n + 1):
            note = None
            if rng.random() >= 0.3:
                note = 'Note "%s" #%d: %s' % (rng.choice(words), rng.randrange(1000), rng.choice(words))
            record = {
                "id": i,
                "name": "%s %s-%d" % (rng.choice(names), rng.choice(names), rng.randrange(100000)),
                "price": round(rng.uniform(0.5, 9999.0), 2),
                "qty": rng.randrange(1, 500),
                "active": rng.random() < 0.5,
                "created": "20%02d-%02d-%02d %02d:%02d:%02d" % (
                    rng.randrange(10, 26), rng.randrange(1, 13), rng.randrange(1, 29),
                    rng.randrange(24), rng.randrange(60), rng.randrange(60)),
                "note": note,
                "city": rng.choice(cities),
            }
            text = json.dumps(record, separators=(", ", ": "))
            arr.write(text + (",\n" if i < n else "\n"))
            lines.write(text + "\n")
        arr.write("]\n")

if __name__ == "__main__":
    main()
