#!/usr/bin/env bash
# Completes as bash does on a terminal: the script sourced, the words split
# at blanks and at "=" (readline's COMP_WORDBREAKS), the reply replacing the
# word under the cursor.
set -u
script=$1 exe=$2
options=$("$exe" --help | grep -oE '^ +[a-z_]+=' | tr -d ' ')
[ -n "$options" ] || { echo "FAILED: no options in $exe --help"; exit 1; }
[ -r /usr/share/bash-completion/bash_completion ] && source /usr/share/bash-completion/bash_completion
source "$script"
fail=0

# Prints the command line as it reads after completing its end.
complete_line() {
  local line=$1 word
  COMP_LINE=$line
  COMP_POINT=${#line}
  # Words as readline splits them: blanks separate, "=" is a word of its own.
  read -ra COMP_WORDS <<<"${line//=/ = }"
  [[ $line == *[=\ ] ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  word=${COMP_WORDS[COMP_CWORD]}
  COMPREPLY=()
  _ferrolune ferrolune "$word" "${COMP_WORDS[COMP_CWORD - 1]}"
  if [ ${#COMPREPLY[@]} -eq 1 ]; then
    printf '%s%s\n' "${line:0:${#line}-${#word}}" "${COMPREPLY[0]}"
  else
    printf '%s {%s}\n' "$line" "$(printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd ' ')"
  fi
}

expect() {
  local got
  got=$(complete_line "$1")
  [ "$got" == "$2" ] || { echo "completing '$1': got '$got', expected '$2'"; fail=1; }
}

expect "ferrolune load_ty" "ferrolune load_type="
expect "ferrolune load_type=ups" "ferrolune load_type=upsert"
# Two values start with "up": both are offered.
expect "ferrolune load_type=up" "ferrolune load_type=up {update upsert}"
expect "ferrolune source=x.json LOAD_TYPE=rep" "ferrolune source=x.json LOAD_TYPE=replace"
expect "ferrolune array_data=f" "ferrolune array_data=flat"
expect "ferrolune array_data=c" "ferrolune array_data=child"
expect "ferrolune dry_run=" "ferrolune dry_run= {0 1}"
expect "ferrolune sqlite_unicode=t" "ferrolune sqlite_unicode=true"
expect "ferrolune --ver" "ferrolune --version"

# File names for the options that take one, sessions by their extension.
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
touch orders.jif orders.json orders.log nightly.xtw cleanup.sql
mkdir jobs
expect "ferrolune session=ord" "ferrolune session=orders.jif"
expect "ferrolune workspace=n" "ferrolune workspace=nightly.xtw"
expect "ferrolune dest_sql=c" "ferrolune dest_sql=cleanup.sql"
expect "ferrolune source=orders.js" "ferrolune source=orders.json"
expect "ferrolune logfile=orders.l" "ferrolune logfile=orders.log"
expect "ferrolune ./orders.j" "ferrolune ./orders.j {./orders.jif ./orders.json}"

# Every option of --help is offered for its name.
for option in $options; do
  got=$(complete_line "ferrolune ${option%=}")
  [[ $got == "ferrolune $option" || $got == *[{\ ]"$option"[}\ ]* ]] || { echo "not offered: $option ($got)"; fail=1; }
done
exit $fail
