#!/usr/bin/env bash
# The game as a web page: builds it, checks that the WebAssembly build replays the walkthrough and
# the stored scripts to their golden transcripts (under Node), then plays it in headless Chromium
# and compares the page's transcript and pictures with the native program's; checks that the
# page's own characters are in its subset fonts, that it installs and plays offline and takes a
# new build when no game is being played, and plays it in WebKit.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/ensure-packages.sh nodejs node-acorn chromium chromium-driver python3-selenium imagemagick \
  python3-fonttools webkit2gtk-driver xvfb cmake ninja-build g++ qt6-base-dev qt6-svg-dev \
  libwayland-dev libxcb1-dev pkgconf

echo "== web: build"
site=$(scripts/web.sh --build-only)

# The native program, for comparing with (the ci build of scripts/test.sh, or built here).
cmake --preset ci >/dev/null
cmake --build --preset ci --target dokasuka2 | tail -n 3

echo "== web: golden transcripts in the WebAssembly build"
timeout 120 node tests/web/golden_check.js "$site" .

echo "== web: the page in headless Chromium"
rm -rf build/web/shots
timeout 300 /usr/bin/python3 tests/web/page_test.py "$site" build/ci/dokasuka2 . \
  --shots build/web/shots

echo "== web: phones and tablets (touch, fit) in headless Chromium"
timeout 300 /usr/bin/python3 tests/web/touch_test.py "$site" build/ci/dokasuka2 .

echo "== web: the page's own characters in the subset fonts"
timeout 120 /usr/bin/python3 tests/web/page_chars_test.py "$site" .

echo "== web: installed and offline (Chromium)"
timeout 300 /usr/bin/python3 tests/web/pwa_test.py "$site" .

echo "== web: the page in WebKit (MiniBrowser under Xvfb)"
timeout 180 /usr/bin/python3 tests/web/webkit_test.py "$site" build/ci/dokasuka2
