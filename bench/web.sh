#!/usr/bin/env bash
# The web page next to a bare page and to the native program, in one run: page size, time from
# loading to the title window drawn in headless Chromium, walkthrough replay time; then the title
# with a whole game's log kept, the log's check, and that game continued. Then the budget for a
# phone: bytes before the title and the time to it, with and without 4x CPU throttling, next to
# the native program's start under Xvfb.
#
#   bench/web.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/ensure-packages.sh chromium chromium-driver python3-selenium xvfb xauth >/dev/null
site=$(scripts/web.sh --build-only 2>/dev/null)
cmake --preset default >/dev/null
cmake --build --preset default --target dokasuka2 >/dev/null
/usr/bin/python3 bench/web.py "$site" build/default/dokasuka2 scripts/walkthrough.txt "${1:-7}"

display=${DOKASUKA2_BENCH_DISPLAY:-:96}
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
sleep 1
echo
/usr/bin/python3 bench/web_budget.py "$site" build/default/dokasuka2 "$display" "${1:-7}"
