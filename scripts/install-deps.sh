#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and play. Safe to run again.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake pkg-config git clang libclang-rt-14-dev
  # engine and platform
  libsdl2-dev libsdl2-mixer-dev libegl-dev libgles-dev libegl1 libgles2 libgl1-mesa-dri
  libpng-dev libjpeg62-turbo-dev zlib1g-dev libfreetype-dev fonts-liberation
  libpugixml-dev rapidjson-dev libbox2d-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev default-jdk-headless xvfb xauth
  # the web build and its browser test (the libraries are built from Debian's sources)
  emscripten dpkg-dev chromium
  # asset building
  python3 librsvg2-bin sox libsox-fmt-all lame espeak-ng
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#PACKAGES[@]} packages present"
  exit 0
fi

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
echo "install-deps: installing ${missing[*]}"
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
