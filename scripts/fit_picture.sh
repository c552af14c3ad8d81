#!/usr/bin/env bash
# Draws docs/fit.png, the README's picture of the art example's splash onto
# GIMP's Tango palette: by the nearest colour, with 16 entries filled for
# the art, and dithered.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh cmake g++ make libstb-dev libspng-dev zlib1g-dev fonts-dejavu-core gimp-data
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "${ZUK_JOBS:-$(nproc)}" --target make_fit_picture
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
./build/make_fit_picture examples /usr/share/gimp/2.0/palettes/Tango.gpl "$scratch" docs/fit.png
