#!/usr/bin/env bash
# Builds everything (Release) and starts the game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
build=${QZ_PLAY_BUILD:-build/release}
mkdir -p "$build"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQZ_TESTS=OFF > "$build.configure.log" 2>&1 ||
  { cat "$build.configure.log"; exit 1; }
cmake --build "$build" -j "$(nproc)"
exec "$build/platform/desktop/quibbet" "$@"
