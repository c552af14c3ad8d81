#!/usr/bin/env bash
# How each dither carries real art onto a new palette, against other
# programs on the same pictures: six of game art and four photos, from
# Debian's game-data and wallpaper packages, each a lump of 320 x 200 (cut
# or scaled to that), and a tile, onto five of GIMP's palettes (16 to 256
# colours). The peers are Debian's ImageMagick, netpbm, GIMP and
# libimagequant (through bench/quant_remap.c, a bench program of its own,
# never linked into the tools). Prints bench/fit_bench.cpp's figures and
# tables; then a palette designed by zukpal palette against libimagequant's
# (bench/palette_bench.cpp). Never part of the tests.
#
#   bench/fit.sh [SCRATCH_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh cmake g++ make libstb-dev libspng-dev zlib1g-dev fonts-dejavu-core gimp-data imagemagick \
  netpbm gimp libimagequant-dev mate-backgrounds pingus-data lbreakout2-data frozen-bubble-data supertux-data >/dev/null
work=${1:-build-bench/fit}
mkdir -p "$work"
work=$(cd "$work" && pwd)
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DZUK_TESTS=OFF >/dev/null
cmake --build build-bench -j "${ZUK_JOBS:-$(nproc)}" --target fit_bench palette_bench zukpal >/dev/null
cc -O2 -o build-bench/quant_remap bench/quant_remap.c -limagequant
convert=/usr/bin/convert
pictures=()
# A picture cut to 320 x 200 from its top left, as a game's screen is.
cut() {  # KIND NAME PATH
  "$convert" "$3" -background black -flatten -gravity northwest -crop 320x200+0+0 +repage \
    -define png:color-type=2 "$work/$2.png"
  pictures+=("$1:$work/$2.png")
}
# A picture scaled to cover 320 x 200 and cut to it, as a photo is.
scaled() {  # KIND NAME PATH
  "$convert" "$3" -background black -flatten -resize '320x200^' -gravity center -extent 320x200 \
    -define png:color-type=2 "$work/$2.png"
  pictures+=("$1:$work/$2.png")
}
games=/usr/share/games
scaled art forest "$games/supertux2/images/background/forest/forest_para3.png"          # supertux-data
cut art frozen-bubble "$games/frozen-bubble/gfx/backgrnd.png"                           # frozen-bubble-data: scan lines
cut art story1 "$games/pingus/data/images/story/story1.png"                             # pingus-data
cut art back2 "$games/lbreakout2/gfx/AbsoluteB/back2.png"                               # lbreakout2-data
cut art menuback "$games/lbreakout2/gfx/AbsoluteB/menuback.png"                         # lbreakout2-data
# supertux-data: a sprite on a flat pale-green backdrop.
"$convert" -size 320x200 xc:'#b4d4a0' \( "$games/supertux2/images/creatures/yeti/busted1.png" -resize x180 \) \
  -gravity center -composite -define png:color-type=2 "$work/yeti.png"
pictures+=("art:$work/yeti.png")
for photo in Garden GreenMeadow LadyBird Storm; do                                        # mate-backgrounds
  scaled photo "$photo" "/usr/share/backgrounds/mate/nature/$photo.jpg"
done
# pingus-data: a texture that repeats, scaled with its edges wrapped so that it still does.
"$convert" "$games/pingus/data/images/textures/rocktile.jpg" -virtual-pixel tile -resize 96x96 \
  -define png:color-type=2 "$work/rocktile.png"
pictures+=("tile:$work/rocktile.png")
palettes=()
for p in Default Muted Royal Cranes Topographic; do palettes+=("/usr/share/gimp/2.0/palettes/$p.gpl"); done
QUANT_REMAP=$PWD/build-bench/quant_remap PATH=/usr/bin:$PATH \
  ./build-bench/fit_bench "$work" "${palettes[@]}" -- "${pictures[@]}"

# Then a palette designed for the art, zukpal palette's, against
# libimagequant's on the same pixels (bench/palette_bench.cpp, which alone
# links it), at 16, 64 and 256 colours, and 256 of Visibone's 336: five
# photos and four pictures of pixel art, each a 320 x 200 lump, the set
# fixed for this comparison.
design_photos=()
for photo in Aqua Dune Garden GreenMeadow Storm; do                                       # mate-backgrounds
  "$convert" "/usr/share/backgrounds/mate/nature/$photo.jpg" -resize '320x200^' -gravity center -extent 320x200 \
    -define png:color-type=2 "$work/photo-$photo.png"
  design_photos+=("$work/photo-$photo.png")
done
design_art=()
for art in "$games/pingus/data/images/story/story1.png" "$games/pingus/data/images/story/story4.png" \
    "$games/lbreakout2/gfx/AbsoluteB/back2.png" "$games/lbreakout2/gfx/AbsoluteB/menuback.png"; do
  name=$(basename "$art" .png)
  "$convert" "$art" -background black -flatten -gravity northwest -crop 320x200+0+0 +repage \
    -define png:color-type=2 "$work/pixel-$name.png"
  design_art+=("$work/pixel-$name.png")
done
./build-bench/palette_bench /usr/share/gimp/2.0/palettes/Visibone.gpl "${design_photos[@]}" -- "${design_art[@]}"
