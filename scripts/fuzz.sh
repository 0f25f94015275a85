#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) and runs each for SECONDS (default 300),
# JOBS of them at a time (default 1), at the lowest priority when more than one.
#   scripts/fuzz.sh [SECONDS] [TARGET...]        QZ_FUZZ_JOBS=6 scripts/fuzz.sh 1800
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
shift || true
jobs=${QZ_FUZZ_JOBS:-1}
build=build/fuzz
mkdir -p "$build"
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQZ_FUZZ=ON -DQZ_TESTS=OFF \
  > "$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in tests/fuzz/fuzz_*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"
# RapidJSON offsets a null pointer by zero on its first parse; harmless, and not ours.
export UBSAN_OPTIONS="halt_on_error=1:suppressions=$(pwd)/tests/fuzz/ubsan.supp"
mkdir -p "$build/logs"
fuzz() {  # target: runs it in its own folder (crash files land there) and keeps its log
  local t=$1 corpus="$build/corpus/$1"
  mkdir -p "$corpus" "$build/crashes/$t"
  [ -d "tests/fuzz/seeds/$t" ] && cp -n tests/fuzz/seeds/"$t"/* "$corpus"/ 2>/dev/null || true
  local status=0
  (cd "$build/crashes/$t" && nice -n $([ "$jobs" -gt 1 ] && echo 19 || echo 0) \
    "$OLDPWD/$build/tests/fuzz/$t" -max_total_time="$seconds" -rss_limit_mb=2048 "$OLDPWD/$corpus") \
    > "$build/logs/$t.log" 2>&1 || status=$?
  echo "== $t for ${seconds}s: $([ $status -eq 0 ] && echo clean || echo "FOUND A FAULT, see $build/logs/$t.log")"
  tail -3 "$build/logs/$t.log"
  return $status
}
failed=0
running=0
for t in "${targets[@]}"; do
  fuzz "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
exit $failed
