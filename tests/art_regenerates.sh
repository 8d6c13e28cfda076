#!/usr/bin/env bash
# The pictures in assets/ and their English versions in assets/en/ are exactly what tools/art
# draws: a hand edit to an SVG, or a change to a generator whose pictures were not drawn afresh,
# fails here. Needs python3 with fontTools, the IPA faces and DejaVu (the lettering is drawn from
# them).
set -u
root=$1
python=${2:-python3}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

for generator in town.py scenes.py english.py; do
  if ! DOKASUKA_ART_OUT=$tmp "$python" "$root/tools/art/$generator"; then
    echo "FAIL $generator did not run"
    exit 1
  fi
done

failures=0
# compare DRAWN_DIR KEPT_DIR: every picture drawn is kept as drawn, and every kept one is drawn.
compare() {
  local drawn_dir=$1 kept_dir=$2 drawn kept name
  for drawn in "$drawn_dir"/*.svg; do
    [ -e "$drawn" ] || continue
    name=$(basename "$drawn")
    if [ ! -f "$kept_dir/$name" ]; then
      echo "FAIL $name is drawn but not in ${kept_dir#"$root"/}/"
      failures=$((failures + 1))
    elif ! cmp -s "$drawn" "$kept_dir/$name"; then
      echo "FAIL ${kept_dir#"$root"/}/$name differs from what tools/art draws"
      failures=$((failures + 1))
    fi
  done
  for kept in "$kept_dir"/*.svg; do
    [ -e "$kept" ] || continue
    name=$(basename "$kept")
    if [ ! -f "$drawn_dir/$name" ]; then
      echo "FAIL ${kept_dir#"$root"/}/$name is drawn by no generator"
      failures=$((failures + 1))
    fi
  done
}
compare "$tmp" "$root/assets"
compare "$tmp/en" "$root/assets/en"
# An English picture stands in for a Japanese one of the same name and size.
for english in "$tmp"/en/*.svg; do
  [ -e "$english" ] || continue
  name=$(basename "$english")
  if [ "$(head -c 400 "$english" | grep -o 'width="[0-9]*" height="[0-9]*"' | head -1)" != \
    "$(head -c 400 "$tmp/$name" 2>/dev/null | grep -o 'width="[0-9]*" height="[0-9]*"' | head -1)" ]; then
    echo "FAIL en/$name is not the size of $name"
    failures=$((failures + 1))
  fi
done
drawn=$(ls "$tmp"/*.svg | wc -l)
english=$(ls "$tmp"/en/*.svg 2>/dev/null | wc -l)
echo "$drawn pictures drawn, $english of them in English too, $failures differ"
[ "$failures" -eq 0 ] && [ "$drawn" -gt 0 ] && [ "$english" -gt 0 ]
