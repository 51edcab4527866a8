#!/usr/bin/env bash
# Runs a checking tool and fails when it exits non-zero or says anything:
# a warning is a finding too.
out=$("$@" 2>&1)
status=$?
# appstreamcli ends a clean run with a success line.
out=$(grep -v -e '^✔ Validation was successful' -e '^$' <<<"$out")
if [ $status -ne 0 ] || [ -n "$out" ]; then
  printf '%s\n' "$out"
  echo "FAILED ($status): $*"
  exit 1
fi
