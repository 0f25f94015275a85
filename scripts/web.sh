#!/usr/bin/env bash
# Builds the game for the browser and serves it on http://127.0.0.1:8000 (another port:
# --port N). --test runs the browser test instead of serving; --build only builds.
# The libraries come from Debian's source packages (scripts/web-deps.sh), kept in build/web-deps.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=serve
port=8000
while [ $# -gt 0 ]; do
  case $1 in
    --test) mode=test ;;
    --build) mode=build ;;
    --port) port=$2; shift ;;
    *) echo "usage: $0 [--test | --build] [--port N]" >&2; exit 2 ;;
  esac
  shift
done

bash scripts/install-deps.sh
bash scripts/web-deps.sh build/web-deps
# Debian's emscripten finds its JavaScript modules only here.
export NODE_PATH=/usr/share/nodejs
build=build/web
if [ ! -f "$build/CMakeCache.txt" ]; then
  mkdir -p "$build"
  # A modest optimisation level: the page runs smoothly and the build stays cheap.
  emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DQZ_WEB_DEPS="$PWD/build/web-deps/prefix" \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node;--no-experimental-fetch" > "$build.configure.log" 2>&1 ||
    { cat "$build.configure.log"; rm -f "$build/CMakeCache.txt"; exit 1; }
fi
cmake --build "$build" -j "$(nproc)"

case $mode in
  build) ;;
  serve)
    echo "web: serving http://127.0.0.1:$port/ (Ctrl-C stops)"
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$build/site"
    ;;
  test)
    # The browser driver, without a browser of its own: Debian's Chromium is used.
    modules=build/web-test
    if [ ! -d "$modules/node_modules/puppeteer-core" ]; then
      mkdir -p "$modules"
      (cd "$modules" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund --loglevel=error puppeteer-core@24)
    fi
    QZ_WEB_SITE="$PWD/$build/site" QZ_WEB_REPORTS="$PWD/$build/reports" QZ_WEB_NODE_MODULES="$PWD/$modules/node_modules" \
      node --test --test-concurrency=1 tests/web/
    ;;
esac
