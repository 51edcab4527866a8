#!/usr/bin/env bash
# The manual page renders without a warning and documents every option the
# program's --help lists, with the exit statuses.
set -u
page=$1 exe=$2
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
  printf '%s\n' "$warnings"
  echo "FAILED: man --warnings"
  exit 1
fi
text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$page" 2>/dev/null | col -b)
options=$("$exe" --help | grep -oE '^ +[a-z_]+=' | tr -d ' ')
[ -n "$options" ] || { echo "FAILED: no options in $exe --help"; exit 1; }
fail=0
for option in $options --help --version; do
  grep -qF -- "$option" <<<"$text" || { echo "not in the manual page: $option"; fail=1; }
done
for section in "EXIT STATUS" "FILES" "EXAMPLES"; do
  grep -q "^$section" <<<"$text" || { echo "no section $section"; fail=1; }
done
exit $fail
