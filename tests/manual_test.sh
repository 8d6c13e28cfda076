#!/usr/bin/env bash
# The manual page is written by hand, so it drifts when an option or a script command is added.
# This compares it with what the program's --help lists and with the table of script commands in
# the replay reference (docs/REPLAY.md), and names every difference, so that resyncing is a
# matter of reading the output.
set -u
bin=$1
manual=$2
reference=$3
failures=0
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Fails once for each line that only one of two sorted lists holds; {} in a message is the line.
differences() {  # LEFT RIGHT ONLY-IN-LEFT ONLY-IN-RIGHT
  local line
  while read -r line; do fail "${3//\{\}/$line}"; done < <(comm -23 "$1" "$2")
  while read -r line; do fail "${4//\{\}/$line}"; done < <(comm -13 "$1" "$2")
}

# The manual's source as plain text: no font changes, real hyphens and backslashes.
plain() { sed -e 's/\\f[BIRP]//g' -e 's/\\-/-/g' -e 's/\\e/\\/g' -e 's/\\&//g' "$manual"; }

# The heading line of each entry (after .TP or .TQ) within one section or subsection.
entries() {  # MACRO TITLE
  plain | awk -v macro="$1" -v title="$2" '
    /^\.S[HS] / { inside = ($1 == macro && substr($0, length(macro) + 2) == title); next }
    inside && /^\.T[PQ]$/ { heading = 1; next }
    inside && heading { print; heading = 0 }'
}

# Options: every long option --help names, against the headings of OPTIONS.
"$bin" --help >"$tmp/help" || fail "--help exits with status $?"
grep -oE -- '--[a-z][a-z-]*' "$tmp/help" | sort -u >"$tmp/help-options"
entries .SH OPTIONS | grep -oE -- '^--[a-z][a-z-]*' | sort -u >"$tmp/manual-options"
[ -s "$tmp/help-options" ] || fail "no option found in the output of --help"
[ -s "$tmp/manual-options" ] || fail "no option found under OPTIONS in $manual"
differences "$tmp/help-options" "$tmp/manual-options" \
  "$manual does not document the option {}, which --help lists" \
  "$manual documents the option {}, which --help does not list"

# Script commands: each form of the reference's table (`click FORM X Y`), against the headings of
# the manual's Commands.
awk '
  /^\| command \| meaning \|/ { table = 1; next }
  table && !/^\|/ { exit }
  table && !/^\|---/ {
    gsub(/\\\|/, "\001")
    split($0, cells, "|")
    cell = cells[2]
    while (match(cell, /`[^`]*`/)) {
      form = substr(cell, RSTART + 1, RLENGTH - 2)
      gsub("\001", "|", form)
      print form
      cell = substr(cell, RSTART + RLENGTH)
    }
  }' "$reference" | sort -u >"$tmp/reference-commands"
entries .SS Commands | sed -e 's/[[:space:]]*$//' | sort -u >"$tmp/manual-commands"
[ -s "$tmp/reference-commands" ] || fail "no script command found in the command table of $reference"
[ -s "$tmp/manual-commands" ] || fail "no script command found under Commands in $manual"
differences "$tmp/reference-commands" "$tmp/manual-commands" \
  "$manual does not document the script command '{}' of the table in $reference" \
  "$manual documents the script command '{}', which the table in $reference lacks"

# The version in the page's footer is the program's.
version=$("$bin" --version | awk '{ print $2 }')
footer=$(plain | sed -n 's/^\.TH [^"]*"dokasuka2 \([^"]*\)".*/\1/p')
[ "$footer" = "$version" ] || fail "$manual says version '$footer'; the program says '$version'"

[ "$failures" -eq 0 ] && echo "the manual page matches --help and the replay reference"
[ "$failures" -eq 0 ]
