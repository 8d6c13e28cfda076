# shellcheck shell=bash
# How a test script's checks went, sourced by the scripts that play the game in real windows:
#
#   check WHAT EXPECTED ACTUAL, fail MESSAGE   say how a check went; $failures counts the failed

failures=0
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}
check() {  # WHAT EXPECTED ACTUAL
  if [ "$2" == "$3" ]; then echo "ok   $1"; else fail "$1: expected [$2], got [$3]"; fi
}
