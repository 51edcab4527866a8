#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j2

# The JSON fuzz targets (clang, address and undefined-behaviour sanitizers)
# keep building, and each gets a short run over the seed corpus.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFERROLUNE_FUZZ=ON -DFERROLUNE_UI=OFF \
  -DFERROLUNE_BENCH=OFF -DFERROLUNE_TESTS=OFF
cmake --build build-fuzz --target fuzz_json_parse fuzz_json_layout
for target in fuzz_json_parse:20000 fuzz_json_layout:3000; do
  name=${target%%:*}
  mkdir -p "build-fuzz/$name-corpus"
  "build-fuzz/fuzz/$name" -runs="${target##*:}" -max_len=4096 "build-fuzz/$name-corpus" fuzz/corpus
done
