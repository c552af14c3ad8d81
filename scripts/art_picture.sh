#!/usr/bin/env bash
# Draws docs/insert.png, the README's picture of art brought in with zukpal
# insert, without and with --dither.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh cmake g++ make libstb-dev libspng-dev zlib1g-dev fonts-dejavu-core
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "${ZUK_JOBS:-$(nproc)}" --target make_art_picture
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
./build/make_art_picture examples "$scratch" docs/insert.png
