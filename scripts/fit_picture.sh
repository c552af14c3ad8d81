#!/usr/bin/env bash
# Draws docs/fit.png, the README's picture of the dithers: the art example's
# photo-like picture, its sprite on a flat backdrop and its tile shown 2 x 2,
# onto GIMP's Tango palette, by the nearest colour, by each --dither-method
# and by ImageMagick's Floyd-Steinberg beside them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh cmake g++ make libstb-dev libspng-dev zlib1g-dev fonts-dejavu-core gimp-data imagemagick
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "${ZUK_JOBS:-$(nproc)}" --target make_fit_picture
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
PATH=/usr/bin:$PATH ./build/make_fit_picture examples /usr/share/gimp/2.0/palettes/Tango.gpl "$scratch" docs/fit.png
