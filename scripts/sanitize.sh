#!/usr/bin/env bash
# Runs the tests under the sanitizers: an AddressSanitizer and
# UndefinedBehaviorSanitizer build runs every test (the window's offscreen),
# then a ThreadSanitizer build runs the tests that use threads (conversion
# runs, Stop, the SQL editor, downloads, logging). Too slow for CI on two
# cores; run it before merging a change that touches threads or memory.
#
#   scripts/sanitize.sh            both builds
#   scripts/sanitize.sh asan|tsan  one of them
# Each build goes layer by layer: the tests below the window first, so that
# their results come early, then the window's and the end-to-end tests.
# JOBS (default 2) and NICE (default 10) set the build's parallelism and
# priority; ASAN_DIR and TSAN_DIR the build folders.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${JOBS:-2}
nice_level=${NICE:-10}
asan_dir=${ASAN_DIR:-build-asan}
tsan_dir=${TSAN_DIR:-build-tsan}
what=${1:-all}
summary=()
failed=0

# Optimised a little and with line numbers: the tests stay fast enough and
# the reports name files and lines.
common=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1"
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" -DFERROLUNE_BENCH=OFF -DFERROLUNE_FUZZ=OFF -DFERROLUNE_TESTS=ON)

core_tests=(infra valueparse engine json sqlite app periphery)
window_tests=(ui e2e)

# The tests that run work on more than one thread, by executable.
declare -A threaded=(
  [infra]='LoggingThreads*'
  [engine]='*Progress*:*Stop*:ConvertPipeline*:ConverterTest*'
  [json]='Download*:LongWork*'
  [app]='*Stop*'
  [ui]='ConvertRun*:ConvertPage*:WizardRun*:SqlForm*:*UrlPage*:UrlPage*'
  # The program itself, built with the sanitizer: its runs read and write
  # on two threads (a report makes it exit with 66, which these tests see).
  [e2e]='PipelineAgreement*:RunAccount*:ChildTables*'
)

configure() {
  local dir=$1 flags=$2
  cmake -S . -B "$dir" "${common[@]}" "-DCMAKE_C_FLAGS=$flags" "-DCMAKE_CXX_FLAGS=$flags" \
    "-DCMAKE_EXE_LINKER_FLAGS=$flags" "-DCMAKE_SHARED_LINKER_FLAGS=$flags" >/dev/null
}

# build DIR LAYER...: the test executables of those layers (the window's and
# the end-to-end tests bring the program with them).
build() {
  local dir=$1
  shift
  local targets=()
  for layer in "$@"; do targets+=("test_$layer"); done
  nice -n "$nice_level" cmake --build "$dir" -j "$jobs" --target "${targets[@]}"
}

# run KIND DIR LAYER [FILTER]: one test executable; a line for the summary.
run() {
  local kind=$1 dir=$2 layer=$3 filter=${4:-*}
  local exe="$dir/tests/$layer/test_$layer" log="$dir/sanitize-$layer.log"
  if [ ! -x "$exe" ]; then
    summary+=("$kind test_$layer: not built")
    failed=1
    return
  fi
  (cd "$dir/tests/$layer" && QT_QPA_PLATFORM=offscreen nice -n "$nice_level" "$root/$exe" \
    --gtest_filter="$filter" --gtest_brief=1 >"$root/$log" 2>&1)
  local status=$?
  local passed tests reports
  passed=$(grep -oE '^\[  PASSED  \] [0-9]+' "$log" | grep -oE '[0-9]+$')
  tests=$(grep -oE '^\[==========\] [0-9]+ tests?' "$log" | grep -oE '[0-9]+' | head -1)
  reports=$(grep -cE 'ERROR: (Address|Leak)Sanitizer|runtime error:|WARNING: ThreadSanitizer' "$log")
  summary+=("$kind test_$layer: ${passed:-0} of ${tests:-?} passed, $reports sanitizer reports, exit $status ($log)")
  if [ "$status" -ne 0 ] || [ "$reports" -ne 0 ]; then
    failed=1
    grep -E '^\[  FAILED  \]|SUMMARY: |runtime error:' "$log" | sort -u | head -20
  fi
}

# stage KIND DIR LAYER...: build, then run each layer's tests (all, or the threaded ones).
stage() {
  local kind=$1 dir=$2
  shift 2
  if ! build "$dir" "$@"; then
    summary+=("$kind: build of ${*} failed")
    failed=1
    return
  fi
  for layer in "$@"; do
    if [ "$kind" = tsan ]; then
      [ -n "${threaded[$layer]:-}" ] && run "$kind" "$dir" "$layer" "${threaded[$layer]}"
    else
      run "$kind" "$dir" "$layer"
    fi
  done
}

if [ "$what" = all ] || [ "$what" = asan ]; then
  echo "== AddressSanitizer + UndefinedBehaviorSanitizer"
  export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
  export LSAN_OPTIONS="suppressions=$root/scripts/sanitize/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$root/scripts/sanitize/ubsan.supp"
  if configure "$asan_dir" "-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"; then
    stage asan "$asan_dir" "${core_tests[@]}"
    stage asan "$asan_dir" "${window_tests[@]}"
  else
    summary+=("asan: configure failed")
    failed=1
  fi
  unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS
fi

if [ "$what" = all ] || [ "$what" = tsan ]; then
  echo "== ThreadSanitizer"
  export TSAN_OPTIONS="halt_on_error=0:second_deadlock_stack=1:suppressions=$root/scripts/sanitize/tsan.supp"
  if configure "$tsan_dir" "-fsanitize=thread -fno-omit-frame-pointer"; then
    stage tsan "$tsan_dir" infra engine json app
    stage tsan "$tsan_dir" ui e2e
  else
    summary+=("tsan: configure failed")
    failed=1
  fi
  unset TSAN_OPTIONS
fi

echo "== Summary"
printf '%s\n' "${summary[@]}"
exit "$failed"
