#!/usr/bin/env bash
# The web page's scripts against the oldest browsers the game supports (see
# tools/web-lint/eslint.config.js): a linter with the es-x rules, installed from npm at the versions
# of tools/web-lint/package-lock.json. Offline, an earlier install of the same versions does; with
# none, the check is skipped with a note, except in CI, where it fails.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/ensure-packages.sh nodejs

echo "== web: the page's scripts against the supported browsers"
lint=tools/web-lint
# npm ci writes node_modules/.package-lock.json: the same as the lock's packages once installed.
installed() {
  [ -x "$lint/node_modules/.bin/eslint" ] && [ -f "$lint/node_modules/.package-lock.json" ] &&
    [ "$lint/node_modules/.package-lock.json" -nt "$lint/package-lock.json" ]
}
if ! installed; then
  if ! (cd "$lint" && timeout 300 npm ci --no-audit --no-fund --loglevel=error); then
    if [ "${CI:-}" = true ]; then
      echo "cannot install the linter from npm" >&2
      exit 1
    fi
    echo "SKIPPED: cannot install the linter from npm (offline?); the check of the page's scripts did not run" >&2
    exit 0
  fi
fi
eslint=("$lint/node_modules/.bin/eslint" -c "$lint/eslint.config.js" --max-warnings 0)

# The rules catch what the oldest Safari cannot load: a lookbehind and a class static block.
fixture=$(mktemp -d)
trap 'rm -rf "$fixture"' EXIT
mkdir -p "$fixture/web"
cat >"$fixture/web/newer.js" <<'JS'
export const lines = (text) => text.split(/(?<=\n)/);
export class Counter { static { Counter.start = 0; } }
JS
found=$(cd "$fixture" && "$OLDPWD/${eslint[0]}" -c "$OLDPWD/$lint/eslint.config.js" -f json web/newer.js || true)
for rule in es-x/no-regexp-lookbehind-assertions es-x/no-class-static-block; do
  if ! grep -q "\"ruleId\":\"$rule\"" <<<"$found"; then
    echo "FAIL: the floor check lets through what $rule forbids" >&2
    exit 1
  fi
done

"${eslint[@]}" web/page web/sw.js web/start_early.js
echo "the page's scripts: nothing newer than the supported browsers"
