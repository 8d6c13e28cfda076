#!/usr/bin/env bash
# Builds the game as a web page (WebAssembly) into build/web/web/site and serves it on
# http://localhost:PORT/ (default 8012). `--build-only` stops after the build.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/ensure-packages.sh cmake ninja-build emscripten esbuild node-acorn python3 python3-fonttools python3-brotli \
  librsvg2-bin fonts-ipafont-gothic fonts-ipafont-mincho fonts-dejavu-core

# Debian's emcc finds its optimiser's parser among the system's Node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
if [ ! -f build/web/CMakeCache.txt ]; then
  emcmake cmake -S . -B build/web -G Ninja -DDOKASUKA_QT=OFF -DDOKASUKA_TESTS=OFF \
    -DDOKASUKA_WERROR=ON -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
fi
cmake --build build/web --target dokasuka_web_site >&2

site=build/web/web/site
if [ "${1:-}" = "--build-only" ]; then
  echo "$site"
  exit 0
fi
port=${1:-8012}
echo "Serving the game on http://localhost:$port/ (Ctrl-C stops)" >&2
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
