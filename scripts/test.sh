#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test;
# the threaded parts run once more under ThreadSanitizer; then the web build plays in a browser.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/install-deps.sh
jobs=$(nproc)

configure() {  # folder, cmake options...
  local dir=$1
  shift
  mkdir -p "$dir"
  cmake -S . -B "$dir" "$@" > "$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; exit 1; }
}

build=${QZ_TEST_BUILD:-build/test}
configure "$build" -DCMAKE_BUILD_TYPE=Debug -DQZ_SANITIZE=ON
cmake --build "$build" -j "$jobs"

# Mesa and the JVM keep a few allocations for the life of the process; they are not ours.
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
# LeakSanitizer's tracer reads each thread's dynamic TLS blocks as it saw them handed out; Mesa's
# leave a stale entry behind that, in some GL processes, points nowhere and crashes the tracer at
# exit ("Tracer caught signal 11"). Not following them keeps the leak check in every test process.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
# Headless GL and audio: no display, no sound card needed.
export EGL_PLATFORM=surfaceless
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy}
# Mesa's llvmpipe draws on the calling thread: its own rasteriser threads only contend with the many
# test processes running at once (a run takes a quarter less time and CPU without them), and they
# synchronise by futexes ThreadSanitizer cannot see, so it reported races inside Mesa.
export LP_NUM_THREADS=0

tsan=${QZ_TSAN_BUILD:-build/tsan}
tsan_tests=(test_core test_audio test_game_framework)
configure "$tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQZ_TSAN=ON
cmake --build "$tsan" -j "$jobs" --target "${tsan_tests[@]}"
for t in "${tsan_tests[@]}"; do
  echo "== $t under ThreadSanitizer"
  "$tsan/tests/$t" --gtest_brief=1
done

ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 300

echo "== the web build in headless Chromium"
bash scripts/web.sh --test
