#!/usr/bin/env bash
# The pictures in assets/ are exactly what tools/art draws: a hand edit to an SVG, or a change to a
# generator whose pictures were not drawn afresh, fails here. Needs python3 with fontTools and the
# IPA faces (the lettering is drawn from them).
set -u
root=$1
python=${2:-python3}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

for generator in town.py scenes.py; do
  if ! DOKASUKA_ART_OUT=$tmp "$python" "$root/tools/art/$generator"; then
    echo "FAIL $generator did not run"
    exit 1
  fi
done

failures=0
for drawn in "$tmp"/*.svg; do
  name=$(basename "$drawn")
  if [ ! -f "$root/assets/$name" ]; then
    echo "FAIL $name is drawn but not in assets/"
    failures=$((failures + 1))
  elif ! cmp -s "$drawn" "$root/assets/$name"; then
    echo "FAIL assets/$name differs from what tools/art draws"
    failures=$((failures + 1))
  fi
done
for kept in "$root"/assets/*.svg; do
  name=$(basename "$kept")
  if [ ! -f "$tmp/$name" ]; then
    echo "FAIL assets/$name is drawn by no generator"
    failures=$((failures + 1))
  fi
done
drawn=$(ls "$tmp"/*.svg | wc -l)
echo "$drawn pictures drawn, $failures differ"
[ "$failures" -eq 0 ] && [ "$drawn" -gt 0 ]
