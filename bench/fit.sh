#!/usr/bin/env bash
# What the new palette costs real art, and what --fill, --distance and
# --dither win back: five photo-like pictures (MATE's backgrounds) and four
# of pixel art (Pingus, LBreakout2), each as a 320 x 200 lump (cut to
# that), onto five of GIMP's palettes. Prints bench/fit_bench.cpp's table;
# never part of the tests.
#
#   bench/fit.sh [SCRATCH_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh cmake g++ make libstb-dev libspng-dev zlib1g-dev fonts-dejavu-core gimp-data imagemagick mate-backgrounds \
  pingus-data lbreakout2-data >/dev/null
work=${1:-build-bench/fit}
mkdir -p "$work"
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DZUK_TESTS=OFF >/dev/null
cmake --build build-bench -j "${ZUK_JOBS:-$(nproc)}" --target fit_bench zukpal >/dev/null
convert=/usr/bin/convert
photos=(Aqua Dune Garden GreenMeadow Storm)
pixel_art=(/usr/share/games/pingus/data/images/story/story1.png
           /usr/share/games/pingus/data/images/story/story4.png
           /usr/share/games/lbreakout2/gfx/AbsoluteB/back2.png
           /usr/share/games/lbreakout2/gfx/AbsoluteB/menuback.png)
pictures=()
for photo in "${photos[@]}"; do
  "$convert" "/usr/share/backgrounds/mate/nature/$photo.jpg" -resize '320x200^' -gravity center -extent 320x200 \
    -define png:color-type=2 "$work/photo-$photo.png"
  pictures+=("$work/photo-$photo.png")
done
for art in "${pixel_art[@]}"; do
  name=$(basename "$art" .png)
  "$convert" "$art" -background black -flatten -gravity northwest -crop 320x200+0+0 +repage \
    -define png:color-type=2 "$work/pixel-$name.png"
  pictures+=("$work/pixel-$name.png")
done
palettes=()
for p in Tango Bears Ega Web Plasma; do palettes+=("/usr/share/gimp/2.0/palettes/$p.gpl"); done
PATH=/usr/bin:$PATH ./build-bench/fit_bench "$work" "${palettes[@]}" -- "${pictures[@]}"
