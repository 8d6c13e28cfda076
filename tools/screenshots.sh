#!/usr/bin/env bash
# Retakes the screenshots the software centre shows, from the bundled walkthrough's pictures of
# the windows at twice the pixels (software centres show them large): `tools/screenshots.sh
# [DOKASUKA2]` (build/default/dokasuka2 by default). Writes packaging/screenshots/ and the sizes
# the metainfo gives for them; scripts/test-packaging.sh checks that the two agree.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/default/dokasuka2}
metainfo=packaging/io.github.dokasuka2.Dokasuka2.metainfo.xml
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

env -u DISPLAY -u WAYLAND_DISPLAY "$bin" --demo --shots "$tmp" --shot-scale 2 >/dev/null
mkdir -p packaging/screenshots
# The walkthrough's picture, and the name it has in packaging/screenshots/.
while read -r shot name; do
  cp "$tmp/$shot" "packaging/screenshots/$name"
  read -r width height < <(file -b "packaging/screenshots/$name" |
    sed -E 's/^PNG image data, ([0-9]+) x ([0-9]+),.*/\1 \2/')
  grep -q "screenshots/$name<" "$metainfo" || echo "$metainfo does not show $name" >&2
  sed -i -E "/screenshots\/$name</s/width=\"[0-9]+\" height=\"[0-9]+\"/width=\"$width\" height=\"$height\"/" \
    "$metainfo"
  echo "packaging/screenshots/$name: $width x $height"
done <<'SHOTS'
title-Form1.png title.png
section1-Form4.png town.png
gentleman-Form13.png battle.png
maze-Form27.png maze.png
SHOTS
