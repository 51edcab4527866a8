#!/usr/bin/env bash
# Renders every window of the application into docs/screenshots/ (no display
# needed), so anyone can see them without running the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --target screenshots -j2
mkdir -p docs/screenshots
QT_QPA_PLATFORM=offscreen build/tools/screenshots/screenshots docs/screenshots
ls docs/screenshots
