#!/usr/bin/env bash
# Runs the tests under the sanitizers: an AddressSanitizer and
# UndefinedBehaviorSanitizer build runs every test (the window's offscreen),
# then a ThreadSanitizer build runs the tests that use threads (conversion
# runs, Stop, the SQL editor, downloads, logging). Too slow for CI on two
# cores; run it before a change that touches threads or memory is merged.
#
#   scripts/sanitize.sh            both builds
#   scripts/sanitize.sh asan|tsan  one of them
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

# Optimised a little and with line numbers: the tests stay fast enough and
# the reports name files and lines.
common=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1"
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" -DFERROLUNE_BENCH=OFF -DFERROLUNE_FUZZ=OFF -DFERROLUNE_TESTS=ON)

# The tests that run work on more than one thread.
threaded='LoggingThreads|Stop|ConvertRun|ConvertPage|WizardRun|SqlForm|UrlPage|Download|LongWork|Progress|CmdLine'

# configure DIR FLAGS: one sanitizer build.
build() {
  local dir=$1 flags=$2
  cmake -S . -B "$dir" "${common[@]}" "-DCMAKE_C_FLAGS=$flags" "-DCMAKE_CXX_FLAGS=$flags" \
    "-DCMAKE_EXE_LINKER_FLAGS=$flags" "-DCMAKE_SHARED_LINKER_FLAGS=$flags" >/dev/null &&
    nice -n "$nice_level" cmake --build "$dir" -j "$jobs"
}

# run NAME DIR [ctest args...]: the tests, and a line for the summary.
run() {
  local name=$1 dir=$2
  shift 2
  local log="$dir/sanitize-tests.log"
  QT_QPA_PLATFORM=offscreen nice -n "$nice_level" ctest --test-dir "$dir" --output-on-failure \
    -j "$jobs" --timeout 900 "$@" >"$log" 2>&1
  local status=$?
  local result reports
  result=$(grep -E 'tests passed|tests failed' "$log" | tail -1)
  reports=$(grep -cE 'ERROR: (Address|Leak)Sanitizer|runtime error:|WARNING: ThreadSanitizer' \
    "$log" "$dir/Testing/Temporary/LastTest.log" 2>/dev/null | awk -F: '{ n += $NF } END { print n + 0 }')
  summary+=("$name: ${result:-no result} ($reports sanitizer reports; log $log)")
  if [ "$status" -ne 0 ]; then
    grep -E '^\s*[0-9]+ - .*\((Failed|Timeout|SEGFAULT|Subprocess aborted|Exception)' "$log" | head -40
  fi
  return "$status"
}

failed=0
if [ "$what" = all ] || [ "$what" = asan ]; then
  echo "== AddressSanitizer + UndefinedBehaviorSanitizer: build"
  if build "$asan_dir" "-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"; then
    echo "== AddressSanitizer + UndefinedBehaviorSanitizer: every test"
    ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1" \
      LSAN_OPTIONS="suppressions=$root/scripts/sanitize/lsan.supp:print_suppressions=0" \
      UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$root/scripts/sanitize/ubsan.supp" \
      run "asan+ubsan, every test" "$asan_dir" || failed=1
  else
    summary+=("asan+ubsan: build failed")
    failed=1
  fi
fi

if [ "$what" = all ] || [ "$what" = tsan ]; then
  echo "== ThreadSanitizer: build"
  if build "$tsan_dir" "-fsanitize=thread -fno-omit-frame-pointer"; then
    echo "== ThreadSanitizer: threaded tests"
    TSAN_OPTIONS="halt_on_error=0:exitcode=66:second_deadlock_stack=1:suppressions=$root/scripts/sanitize/tsan.supp" \
      run "tsan, threaded tests" "$tsan_dir" -R "$threaded" || failed=1
  else
    summary+=("tsan: build failed")
    failed=1
  fi
fi

echo "== Summary"
printf '%s\n' "${summary[@]}"
exit "$failed"
