#!/usr/bin/env bash
# Draws the README's pictures in docs/ from the bundled examples, onto GIMP's
# Tango palette: its 27 colours, padded with black, show plainly what a
# remap does to art made for another palette. The report of the bundled
# example leaves the padding in, so that the picture shows what lands on it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh cmake g++ make libstb-dev libspng-dev zlib1g-dev fonts-dejavu-core gimp-data
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "${ZUK_JOBS:-$(nproc)}" --target zukpal
tango=/usr/share/gimp/2.0/palettes/Tango.gpl
zukpal() { ./build/zukpal "$@" --force > /dev/null; }
zukpal report examples/example.zuk "$tango" --png docs/report.png
# The floor tile repeats every 8 pixels across, so its width is given.
zukpal preview examples/example.zuk "$tango" --targets 0-26 --width floor.til=16 --png docs/preview.png
zukpal report examples/art.zuk "$tango" --keep 255 --targets 0-26 --png docs/art-report.png
zukpal preview examples/art.zuk "$tango" --keep 255 --targets 0-26 --transparent 255 --scale 2 --heat \
  --png docs/art-preview.png
