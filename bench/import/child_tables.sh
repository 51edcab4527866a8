#!/usr/bin/env bash
# Child Tables benchmark: 1,000,000 orders with 3 items each, array_data=child
# against the items kept as JSON text (see bench/README.md).
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target ferrolune
exec python3 bench/import/child_tables.py "$@"
