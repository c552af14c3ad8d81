#!/usr/bin/env bash
# Times zukpal's commands that read and write PNG files, against cat and
# ImageMagick, from the page cache, on demand: never part of the tests.
#
#   bench/pictures.sh [MIB] [RUNS]   (defaults: 1024 MiB, 3 runs)
#
# 1. extract --all, insert of a 64 KiB lump, preview --png --width 256 and
#    report --png of the bench archive of MIB MiB: the median of RUNS runs
#    after a warm-up, each taken in turn with cat copying the archive, the
#    ratio and the peak resident memory.
# 2. insert of a 4096 x 4096 photo-like picture into the bundled example,
#    against ImageMagick's -remap onto the same palette, in turn.
# 3. The two PNG bombs given to insert: time and peak memory.
# 4. The sizes of the PNG files of the README's pictures and of extracted
#    art, and, where the build takes --png-level, the time and size of each
#    zlib level.
# 5. Every row of the targets with its figure.
#
# ZUK_BENCH_ZUKPAL=PATH times another build's zukpal (an older tree's) on the
# same cases: the rows it cannot run are left out.
set -euo pipefail
cd "$(dirname "$0")/.."
mib=${1:-1024}
runs=${2:-3}
build=build-bench
work=$PWD/$build/pictures

bash scripts/deps.sh imagemagick gimp-data time >/dev/null
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DZUK_TESTS=OFF >/dev/null
cmake --build "$build" -j "${ZUK_JOBS:-$(nproc)}" --target zukpal make_bench_archive make_png_bombs >/dev/null
zukpal=${ZUK_BENCH_ZUKPAL:-$PWD/$build/zukpal}
mkdir -p "$work"

archive=$work/large.zuk
palette=$work/large.mas
if [ "$(stat -c %s "$archive" 2>/dev/null || echo 0)" -ne $(( mib * 1024 * 1024 )) ]; then
  "$build/make_bench_archive" "$archive" "$palette" $(( mib * 1024 ))
fi
# A colour-index lump halfway through the archive: an odd lump number that
# is neither a PAL nor an other lump.
middle=sprite$(( mib * 8 + 1 )).mxs
[ -f "$work/small.png" ] || convert -seed 3 -size 256x256 plasma:fractal -depth 8 "$work/small.png"
[ -f "$work/photo.png" ] || convert -seed 5 -size 4096x4096 plasma:fractal -depth 8 "$work/photo.png"
[ -f "$work/grey-bomb.png" ] || "$build/make_png_bombs" "$work/grey-bomb.png" "$work/index-bomb.png"

source bench/against_cat.sh

: > "$work/rows.txt"
echo "zukpal ($zukpal) against cat on $(( mib )) MiB, medians of $runs runs after a warm-up, taken in turn; $(nproc) processors"
against_cat "extract --all" "$zukpal" extract "$archive" --all "$work/out"
against_cat "insert of a 64 KiB lump" "$zukpal" insert "$archive" "$middle" "$work/small.png" "$work/out.zuk"
against_cat "preview --png --width 256" "$zukpal" preview "$archive" "$palette" --width 256 --png "$work/out.png"
against_cat "report --png" "$zukpal" report "$archive" "$palette" --png "$work/out.png"

# The photo onto the bundled example's palette, and ImageMagick's -remap
# onto the same 256 colours (no dither), in turn.
"$zukpal" export examples/example.zuk "$work/example.gpl" --force >/dev/null
awk 'BEGIN { print "P3\n256 1\n255" } /^ *[0-9]+ +[0-9]+ +[0-9]+/ { print $1, $2, $3 }' "$work/example.gpl" > "$work/example.ppm"
: > "$work/tool.txt"
: > "$work/im.txt"
timed "$zukpal" insert examples/example.zuk photo.mxs "$work/photo.png" "$work/out.zuk" >/dev/null
for _ in $(seq "$runs"); do
  clean
  timed convert "$work/photo.png" -dither None -remap "$work/example.ppm" "$work/im.png" >> "$work/im.txt"
  clean
  timed "$zukpal" insert examples/example.zuk photo.mxs "$work/photo.png" "$work/out.zuk" >> "$work/tool.txt"
done
awk -v t="$(cut -d' ' -f1 "$work/tool.txt" | median)" -v m="$(cut -d' ' -f1 "$work/im.txt" | median)" \
    -v k="$(cut -d' ' -f2 "$work/tool.txt" | sort -n | tail -n 1)" 'BEGIN {
  printf "insert of a 4096x4096 photo: %.3f s, ImageMagick -remap %.3f s, ratio %.3f, peak RSS %.1f MiB\n", t / 1e9, m / 1e9, t / m, k / 1024
}' | tee -a "$work/rows.txt"

for bomb in grey-bomb index-bomb; do
  clean
  read -r ns kib status < <(timed "$zukpal" insert examples/example.zuk bomb.mxs "$work/$bomb.png" "$work/out.zuk")
  awk -v b="$bomb" -v f="$(stat -c %s "$work/$bomb.png")" -v t="$ns" -v k="$kib" -v s="$status" 'BEGIN {
    printf "insert of %s.png (%.2f MB): %.3f s, peak RSS %.1f MiB, status %d\n", b, f / 1e6, t / 1e9, k / 1024, s
  }' | tee -a "$work/rows.txt"
done
clean

echo "PNG sizes:"
tango=/usr/share/gimp/2.0/palettes/Tango.gpl
pictures() {  # into DIR: the README's four pictures and the extracted art; extra options last
  local dir=$1
  shift
  rm -rf "$dir"
  mkdir -p "$dir"
  "$zukpal" report examples/example.zuk "$tango" --targets 0-26 --png "$dir/report.png" "$@" >/dev/null
  "$zukpal" preview examples/example.zuk "$tango" --targets 0-26 --width floor.til=16 --png "$dir/preview.png" "$@" >/dev/null
  "$zukpal" report examples/art.zuk "$tango" --keep 255 --targets 0-26 --png "$dir/art-report.png" "$@" >/dev/null
  "$zukpal" preview examples/art.zuk "$tango" --keep 255 --targets 0-26 --transparent 255 --scale 2 \
    --png "$dir/art-preview.png" "$@" >/dev/null
  "$zukpal" extract examples/art.zuk --all "$dir/art" "$@" >/dev/null
  "$zukpal" extract examples/example.zuk --all "$dir/example" "$@" >/dev/null
  "$zukpal" insert examples/example.zuk photo.mxs "$work/photo.png" "$work/photo.zuk" --force >/dev/null
  "$zukpal" extract "$work/photo.zuk" photo.mxs "$dir/photo.mxs.png" --width 4096 "$@" >/dev/null
}
pictures "$work/sizes"
(cd "$work/sizes" && for f in report.png preview.png art-report.png art-preview.png art/*.png example/*.png photo.mxs.png; do
  printf "  %-28s %9d bytes\n" "$f" "$(stat -c %s "$f")"
done) | tee -a "$work/rows.txt"

if "$zukpal" extract examples/art.zuk splash.mxs "$work/level.png" --png-level 1 --force >/dev/null 2>&1; then
  echo "zlib levels: the seconds of extracting the photo's 16 MiB lump and of the preview of $mib MiB,"
  echo "and the bytes of the README's four pictures, of the extracted art and of the photo's lump:"
  for level in 0 1 2 3 4 5 6 7 8 9; do
    pictures "$work/level-$level" --png-level "$level"
    read -r photo_ns _ _ < <(timed "$zukpal" extract "$work/photo.zuk" photo.mxs "$work/out.png" --width 4096 --png-level "$level")
    clean
    read -r preview_ns _ _ < <(timed "$zukpal" preview "$archive" "$palette" --width 256 --png "$work/out.png" --png-level "$level")
    clean
    (cd "$work/level-$level" && awk -v l="$level" -v p="$photo_ns" -v v="$preview_ns" \
      -v docs="$(cat report.png preview.png art-report.png art-preview.png | wc -c)" \
      -v art="$(cat art/*.png example/*.png | wc -c)" -v lump="$(stat -c %s photo.mxs.png)" 'BEGIN {
      printf "  level %d: photo lump %.3f s %9d bytes; preview %.3f s; pictures %7d bytes; art %7d bytes\n", l, p / 1e9, lump, v / 1e9, docs, art
    }')
  done | tee -a "$work/rows.txt"
fi

echo "targets:"
row "extract --all" "$(ratio_of "extract --all")" 10 "x cat"
row "extract --all, peak RSS" "$(rss_of "extract --all")" 64 MiB
row "insert of a 64 KiB lump" "$(ratio_of "insert of a 64 KiB lump")" 1.5 "x cat"
row "insert of a 64 KiB lump, peak RSS" "$(rss_of "insert of a 64 KiB lump")" 32 MiB
row "preview --png --width 256" "$(ratio_of "preview --png --width 256")" 1.5 "x cat"
row "report --png" "$(ratio_of "report --png")" 1.1 "x cat"
photo_line=$(grep '^insert of a 4096x4096 photo:' "$work/rows.txt")
row "insert of a 4096x4096 photo" "$(sed 's/.*photo: \([0-9.]*\) s.*/\1/' <<< "$photo_line")" 0.5 s
row "insert of the photo, x ImageMagick" "$(sed 's/.*ratio \([0-9.]*\).*/\1/' <<< "$photo_line")" 0.1 "x -remap"
