#!/usr/bin/env python3
"""Fails when an include runs up the layer order, across json and sqlite, or
brings Qt below the window layer. Usage: check_layers.py [repository root]"""
import pathlib
import re
import sys

# Lowest first; a layer may include its own headers and those of lower ranks.
RANK = {"infra": 0, "valueparse": 1, "engine": 2, "json": 3, "sqlite": 3,
        "app": 4, "periphery": 5, "ui": 6}
PROJECT_INCLUDE = re.compile(r'^\s*#\s*include\s*"([a-z]+)/')
QT_INCLUDE = re.compile(r'^\s*#\s*include\s*<(Q[A-Za-z]+|Qsci/)')


def allowed(layer, used):
    if used not in RANK or used == layer:
        return True
    return RANK[used] < RANK[layer]


def check(root):
    faults = []
    for tree in ("src", "tests"):
        for path in sorted((root / tree).rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            parts = path.relative_to(root / tree).parts
            layer = parts[0] if len(parts) > 1 else None
            if layer not in RANK:
                continue  # src/main.cpp, tests/e2e: they may use every layer
            for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                where = f"{path.relative_to(root)}:{number}"
                match = PROJECT_INCLUDE.match(line)
                if match and not allowed(layer, match.group(1)):
                    faults.append(f"{where}: layer {layer} includes {match.group(1)}/")
                if QT_INCLUDE.match(line) and layer != "ui":
                    faults.append(f"{where}: Qt outside the window layer")
    return faults


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    faults = check(root)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) break the layer order "
              "infra < valueparse < engine < json|sqlite < app < periphery < ui")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
