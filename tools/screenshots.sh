#!/usr/bin/env bash
# Retakes the screenshots the software centre shows, from the bundled walkthrough's pictures of
# the windows: `tools/screenshots.sh [DOKASUKA2]` (build/default/dokasuka2 by default). The
# metainfo names each file with its size; scripts/test-packaging.sh checks that they agree.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/default/dokasuka2}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

env -u DISPLAY -u WAYLAND_DISPLAY "$bin" --demo --shots "$tmp" >/dev/null
mkdir -p packaging/screenshots
# The walkthrough's picture, and the name it has in packaging/screenshots/.
while read -r shot name; do
  cp "$tmp/$shot" "packaging/screenshots/$name"
  echo "packaging/screenshots/$name: $(file -b "packaging/screenshots/$name" | cut -d, -f2)"
done <<'SHOTS'
title-Form1.png title.png
section1-Form4.png town.png
gentleman-Form13.png battle.png
maze-Form27.png maze.png
SHOTS
