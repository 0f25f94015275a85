#!/usr/bin/env bash
# Turns a journey's screenshots into one PNG, in the order they were taken.
#   scripts/contact-sheet.sh SHOTS_DIR OUT.png [COLUMNS [WIDTH]]
# COLUMNS defaults to 6, WIDTH (of each tile, in pixels) to 200. The tool is built (Release) on
# first use, in the folder scripts/play.sh builds in.
set -euo pipefail
if [ $# -lt 2 ] || [ $# -gt 4 ]; then
  echo "usage: $0 SHOTS_DIR OUT.png [COLUMNS [WIDTH]]" >&2
  exit 2
fi
shots=$1 out=$2 columns=${3:-6} width=${4:-200}
root="$(cd "$(dirname "$0")/.." && pwd)"
build=${QZ_PLAY_BUILD:-$root/build/release}
tool="$build/tools/contact-sheet/contact-sheet"
if [ ! -x "$tool" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQZ_TESTS=OFF > "$build.configure.log" 2>&1 ||
    { cat "$build.configure.log"; exit 1; }
  cmake --build "$build" -j "$(nproc)" --target contact-sheet
fi
pictures=()
while IFS= read -r -d '' file; do pictures+=("$file"); done < <(find "$shots" -maxdepth 1 -name '*.png' -printf '%T@ %p\0' |
  sort -z -n | cut -z -d' ' -f2-)
if [ ${#pictures[@]} -eq 0 ]; then
  echo "$0: no screenshots in $shots" >&2
  exit 1
fi
exec "$tool" "$out" "$columns" "$width" "${pictures[@]}"
