#!/usr/bin/env bash
# Builds the game's libraries to WebAssembly from Debian's source packages of the versions the
# desktop uses, into <folder>/prefix (default build/web-deps). Emscripten's own library ports
# would download at build time; these need nothing but apt. A finished build is kept: running
# again costs nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
deps=$(realpath -m "${1:-build/web-deps}")
prefix=$deps/prefix
stamp=$prefix/.complete-1
[ -f "$stamp" ] && exit 0

# Debian's emscripten finds its JavaScript modules only here.
export NODE_PATH=/usr/share/nodejs
# Node 20 refuses emscripten's default emulator flag, which breaks try_run checks.
emulator="-DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node;--no-experimental-fetch"
jobs=$(nproc)
src=$deps/src
mkdir -p "$src" "$prefix/include" "$prefix/lib"

fetch_sources() {
  [ -f "$src/.fetched" ] && return 0
  # A private source list, so the machine's own apt setup stays as it is.
  local apt=$deps/apt
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial"
  cat > "$apt/sources.list" <<EOF
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security bookworm-security main
EOF
  cat > "$apt/apt.conf" <<EOF
Dir::Etc::SourceList "$apt/sources.list";
Dir::Etc::SourceParts "$apt/none";
Dir::State::Lists "$apt/lists";
Dir::Cache "$apt/cache";
APT::Sandbox::User "$(id -un)";
EOF
  export APT_CONFIG=$apt/apt.conf
  apt-get update -q -o Debug::NoLocking=1 > "$deps/apt-update.log" 2>&1 || { cat "$deps/apt-update.log"; exit 1; }
  (cd "$src" && apt-get source -q -o Debug::NoLocking=1 \
      libsdl2 libsdl2-mixer freetype libpng1.6 libjpeg-turbo zlib box2d pugixml > "$deps/apt-source.log" 2>&1) ||
    { cat "$deps/apt-source.log"; exit 1; }
  touch "$src/.fetched"
}

# The unpacked source folder of a package, e.g. "libsdl2-2*".
source_dir() { find "$src" -maxdepth 1 -type d -name "$1" | head -1; }

cmake_build() {  # name, source folder, cmake options...
  local name=$1 dir=$2
  shift 2
  local build=$deps/build/$name
  emcmake cmake -S "$dir" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$emulator" "$@" \
    > "$build.log" 2>&1 || { tail -40 "$build.log"; exit 1; }
  cmake --build "$build" -j "$jobs" >> "$build.log" 2>&1 || { tail -40 "$build.log"; exit 1; }
  cmake --install "$build" >> "$build.log" 2>&1 || { tail -40 "$build.log"; exit 1; }
  echo "web-deps: $name built"
}

# A pkg-config file for a library whose own build writes none here.
write_pc() {  # name, version, library, requires
  mkdir -p "$prefix/lib/pkgconfig"
  printf 'prefix=%s\nName: %s\nDescription: %s\nVersion: %s\nRequires: %s\nLibs: -L${prefix}/lib -l%s\nCflags: -I${prefix}/include -I${prefix}/include/SDL2\n' \
    "$prefix" "$1" "$1" "$2" "${4:-}" "$3" > "$prefix/lib/pkgconfig/$1.pc"
}

build_zlib() {
  # Debian's tarball lacks a file zlib's CMake build wants; its few sources compile as they are.
  local dir obj=$deps/build/zlib
  dir=$(source_dir "zlib-1*")
  mkdir -p "$obj"
  for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees \
           uncompr zutil; do
    emcc -O2 -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$dir/$c.c" -o "$obj/$c.o"
  done
  emar rcs "$prefix/lib/libz.a" "$obj"/*.o
  cp "$dir/zlib.h" "$dir/zconf.h" "$prefix/include/"
  write_pc zlib 1.2.13 z
  echo "web-deps: zlib built"
}

fetch_sources
build_zlib
zlib=(-DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include")
# The libraries that need only zlib build side by side: their configure steps run one small
# compile after another, which would leave all but one core idle.
pids=()
cmake_build libpng "$(source_dir 'libpng1.6-*')" "${zlib[@]}" -DPNG_SHARED=OFF -DPNG_TESTS=OFF \
  -DPNG_EXECUTABLES=OFF & pids+=($!)
cmake_build libjpeg "$(source_dir 'libjpeg-turbo-*')" -DWITH_SIMD=OFF -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF &
pids+=($!)
cmake_build freetype "$(source_dir 'freetype-*')" "${zlib[@]}" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON & pids+=($!)
cmake_build box2d "$(source_dir 'box2d-*')" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
  -DBOX2D_BUILD_DOCS=OFF & pids+=($!)
cmake_build pugixml "$(source_dir 'pugixml-*')" -DPUGIXML_BUILD_TESTS=OFF & pids+=($!)
(
  cmake_build sdl2 "$(source_dir 'libsdl2-2*')" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF
  cmake_build sdl2_mixer "$(source_dir 'libsdl2-mixer-*')" -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
    -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_MINIMP3=ON \
    -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF \
    -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_CMD=OFF
  write_pc SDL2_mixer 2.6.2 SDL2_mixer sdl2
) & pids+=($!)
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
[ "$failed" -eq 0 ] || { echo "web-deps: a library did not build" >&2; exit 1; }
# RapidJSON is headers only: the host's copy serves.
cp -r /usr/include/rapidjson "$prefix/include/"
touch "$stamp"
