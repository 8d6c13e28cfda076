#!/usr/bin/env bash
# The web page's scripts without a browser: the linter over the page's modules and their tests,
# then the tests of the modules that run under Node (the kept game, caption fitting, …).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/ensure-packages.sh nodejs eslint

echo "== page scripts: lint"
# Debian's eslint lives among the system's Node modules, which a Node from elsewhere does not
# search by itself. The unix formatter needs no colour library.
NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH} timeout 120 eslint -f unix \
  web/page/*.js tests/web/*.mjs
echo "lint clean"

echo "== page scripts: Node tests"
timeout 120 node --test tests/web/*.test.mjs
