#!/usr/bin/env bash
# Draws docs/shades.png, the picture of the keep example's shade table
# before and after a remap: as drawn, translated as zukremap translates it,
# and re-keyed by --tables rekey, with the keep's shield shaded by four of
# its rows under each.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh cmake g++ make libstb-dev libspng-dev zlib1g-dev fonts-dejavu-core
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "${ZUK_JOBS:-$(nproc)}" --target make_shade_picture
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
./build/make_shade_picture examples "$scratch" docs/shades.png
