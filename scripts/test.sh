#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# CI builds treat warnings as errors; a local build only shows them.
werror=OFF
[ "${CI:-}" = true ] && werror=ON
# A full build compiles each target's files in batches (see README).
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DFERROLUNE_WERROR=$werror -DFERROLUNE_UNITY=ON
cmake --build build
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j2

# The Debian package from that build, checked by lintian (skipped where
# dpkg-deb is missing).
bash scripts/package.sh build

# The fuzz targets (clang, address and undefined-behaviour sanitizers) keep
# building, and each gets a short run over its seed corpus: the JSON parser
# and layout detection, session files, workspaces with their command lines,
# SQL scripts with DEFINE lines, and date and number texts.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFERROLUNE_FUZZ=ON -DFERROLUNE_UI=OFF \
  -DFERROLUNE_BENCH=OFF -DFERROLUNE_TESTS=OFF -DFERROLUNE_WERROR=$werror -DFERROLUNE_UNITY=ON
targets="fuzz_json_parse:json:20000 fuzz_json_layout:json:3000 fuzz_session:session:1000
  fuzz_workspace:workspace:3000 fuzz_sql_script:sql:20000 fuzz_value_text:values:20000"
cmake --build build-fuzz --target $(for t in $targets; do printf '%s ' "${t%%:*}"; done)
for target in $targets; do
  name=${target%%:*}
  rest=${target#*:}
  mkdir -p "build-fuzz/$name-corpus"
  "build-fuzz/fuzz/$name" -runs="${rest#*:}" -max_len=4096 "build-fuzz/$name-corpus" "fuzz/corpus/${rest%%:*}"
done
