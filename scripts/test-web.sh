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

echo "== web: no standard streams in the WebAssembly"
# With their locales they were a quarter of its code, for a few lines of text: the replay reads and
# writes its lines through interfaces of its own (src/replay/lines.h).
symbols=build/web/web/dokasuka.symbols
[ -s "$symbols" ] || { echo "FAIL: the build wrote no $symbols" >&2; exit 1; }
names='std::__2::(basic_(i|o|io)stream|basic_streambuf|basic_ios|ios_base|locale)\b'
if streams=$(grep -E "$names" "$symbols"); then
  head -n 5 <<<"$streams"
  echo "FAIL: the WebAssembly holds the standard streams (above, the first of their functions)" >&2
  exit 1
fi
echo "none"

echo "== web: the page's script as the build bundled it, against the supported browsers"
# scripts/test-web-floor.sh checks the page's modules; the bundle that the site sends instead
# (esbuild, web/CMakeLists.txt) must keep within the same floor.
eslint=tools/web-lint/node_modules/.bin/eslint
if [ -x "$eslint" ]; then
  (cd build/web && "../../$eslint" -c ../../tools/web-lint/eslint.config.js --max-warnings 0 \
    web/site/main.js)
  echo "nothing newer than the supported browsers"
elif [ "${CI:-}" = true ]; then
  echo "FAIL: no linter in $eslint (scripts/test-web-floor.sh installs it)" >&2
  exit 1
else
  echo "SKIPPED: no linter in $eslint (scripts/test-web-floor.sh installs it)" >&2
fi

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
