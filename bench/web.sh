#!/usr/bin/env bash
# The web page next to a bare page and to the native program, in one run: page size, time from
# loading to the title window drawn in headless Chromium, walkthrough replay time; then the title
# with a whole game's log kept, the log's check, and that game continued.
#
#   bench/web.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/ensure-packages.sh chromium chromium-driver python3-selenium >/dev/null
site=$(scripts/web.sh --build-only 2>/dev/null)
cmake --preset default >/dev/null
cmake --build --preset default --target dokasuka2 >/dev/null
exec /usr/bin/python3 bench/web.py "$site" build/default/dokasuka2 scripts/walkthrough.txt "${1:-7}"
