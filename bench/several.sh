#!/usr/bin/env bash
# Times the commands of a mod of several archives, from the page cache, on
# demand: never part of the tests.
#
#   bench/several.sh [MIB] [RUNS]   (defaults: 1024 MiB, 5 runs)
#
# 1. palette of the bench archive of MIB MiB and ten photos of about 1 MiB
#    (MATE's backgrounds as PNG files), against cat of the same files: the
#    median of RUNS runs, taken in turn, and the peak resident memory; and
#    the same palette of the photos alone and of a quarter of the archive,
#    whose memory should be the same, bounded by the colours.
# 2. remap --out-dir of four archives of MIB/4 MiB against the four single
#    remaps one after the other, in turn.
# 3. insert --all of 1000 of the pictures that extract --all writes of the
#    archive, against that extract --all, in turn; the peak resident memory
#    against 64 MiB and the largest picture.
# 4. Every target with its figure.
set -euo pipefail
cd "$(dirname "$0")/.."
mib=${1:-1024}
runs=${2:-5}
build=build-bench
work=$PWD/$build/several

bash scripts/deps.sh imagemagick mate-backgrounds time >/dev/null
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DZUK_TESTS=OFF >/dev/null
cmake --build "$build" -j "${ZUK_JOBS:-$(nproc)}" --target zukpal make_bench_archive >/dev/null
zukpal=$PWD/$build/zukpal
mkdir -p "$work"

archive=$work/large.zuk
palette=$work/large.mas
if [ "$(stat -c %s "$archive" 2>/dev/null || echo 0)" -ne $(( mib * 1024 * 1024 )) ]; then
  "$build/make_bench_archive" "$archive" "$palette" $(( mib * 1024 ))
fi
quarter=$work/quarter.zuk
if [ "$(stat -c %s "$quarter" 2>/dev/null || echo 0)" -ne $(( mib * 256 * 1024 )) ]; then
  "$build/make_bench_archive" "$quarter" "$work/quarter.mas" $(( mib * 256 ))
fi
mkdir -p "$work/mods"
for name in a b c d; do
  cmp -s "$quarter" "$work/mods/$name.zuk" || cp "$quarter" "$work/mods/$name.zuk"
done
photos=()
for photo in Aqua Blinds Dune FreshFlower Garden GreenMeadow LadyBird RainDrops Storm TwoWings; do
  png=$work/photo-$photo.png
  [ -f "$png" ] || convert "/usr/share/backgrounds/mate/nature/$photo.jpg" -resize 1024x768^ -gravity center \
    -extent 1024x768 -define png:color-type=2 "$png"
  photos+=("$png")
done
art=()
for photo in "${photos[@]}"; do art+=(--art "$photo"); done

# median, now, and timed: one run's "nanoseconds peak_kib status".
source bench/against_cat.sh
clean() { rm -rf "$work/out" "$work/out.gpl" "$work/out.zuk" "$work/cat.out" "$work"/single-*.zuk; }

# label, the reference's label, then the reference command and the command,
# each a string for sh, taken in turn; the line says both medians, their
# ratio and the command's peak resident memory.
in_turn() {
  local label=$1 against=$2 reference=$3 command=$4
  clean
  sh -c "$command" >/dev/null 2>&1 || { echo "$label: the command failed; left out"; return 0; }
  clean
  sh -c "$reference" >/dev/null 2>&1
  : > "$work/tool.txt"
  : > "$work/reference.txt"
  for _ in $(seq "$runs"); do
    clean
    timed sh -c "$reference" >> "$work/reference.txt"
    clean
    timed sh -c "$command" >> "$work/tool.txt"
  done
  local t r k
  t=$(cut -d' ' -f1 "$work/tool.txt" | median)
  r=$(cut -d' ' -f1 "$work/reference.txt" | median)
  k=$(cut -d' ' -f2 "$work/tool.txt" | sort -n | tail -n 1)
  awk -v label="$label" -v against="$against" -v t="$t" -v r="$r" -v k="$k" 'BEGIN {
    printf "%s: %.3f s, %s %.3f s, ratio %.2f, peak RSS %.1f MiB\n", label, t / 1e9, against, r / 1e9, t / r, k / 1024
  }' | tee -a "$work/rows.txt"
}
quote() { printf "'%s' " "$@"; }

: > "$work/rows.txt"
photo_bytes=$(cat "${photos[@]}" | wc -c)
echo "zukpal ($zukpal) on $mib MiB, medians of $runs runs after a warm-up, taken in turn; $(nproc) processors"
echo "ten photos of $(( photo_bytes / 1024 / 10 )) KiB each on average"
in_turn "palette of the archive and ten photos" "cat" \
  "cat $(quote "$archive" "${photos[@]}") > '$work/cat.out'" \
  "$(quote "$zukpal" palette "$archive" "$work/out.gpl" --colours 256 "${art[@]}")"
in_turn "palette of a quarter of it and the photos" "cat" \
  "cat $(quote "$quarter" "${photos[@]}") > '$work/cat.out'" \
  "$(quote "$zukpal" palette "$quarter" "$work/out.gpl" --colours 256 "${art[@]}")"
in_turn "palette of the photos alone" "cat" \
  "cat $(quote "${photos[@]}") > '$work/cat.out'" \
  "$(quote "$zukpal" palette "$work/out.gpl" --colours 256 "${art[@]}")"

singles=""
for name in a b c d; do
  singles+="$(quote "$zukpal" remap "$work/mods/$name.zuk" "$palette" "$work/single-$name.zuk") && "
done
in_turn "remap --out-dir of four archives of $(( mib / 4 )) MiB" "four remaps" "${singles}true" \
  "$(quote "$zukpal" remap --out-dir "$work/out" "$work"/mods/{a,b,c,d}.zuk "$palette")"

# The folder of 1000 pictures: those extract --all writes first, and its shapes file.
if [ ! -f "$work/thousand-$mib/shapes.txt" ]; then
  rm -rf "$work/tree" "$work/thousand-$mib"
  "$zukpal" extract "$archive" --all "$work/tree" >/dev/null 2>&1
  mkdir -p "$work/thousand-$mib"
  cp "$work/tree/shapes.txt" "$work/thousand-$mib/"
  find "$work/tree" -name '*.png' | sort > "$work/tree.txt"
  head -n 1000 "$work/tree.txt" | xargs cp -t "$work/thousand-$mib"
  rm -rf "$work/tree"
fi
largest=$(find "$work/thousand-$mib" -name '*.png' -printf '%s\n' | sort -n | tail -n 1)
pictures=$(find "$work/thousand-$mib" -name '*.png' | wc -l)
in_turn "insert --all of $pictures pictures" "extract --all" \
  "$(quote "$zukpal" extract "$archive" --all "$work/out")" \
  "$(quote "$zukpal" insert "$archive" --all "$work/thousand-$mib" "$work/out.zuk")"
# The largest picture's pixels, a byte each once mapped.
largest_file=$(find "$work/thousand-$mib" -name '*.png' -size "${largest}c" -print -quit)
largest_pixels=$(od -An -tu1 -j16 -N8 "$largest_file" |
  awk '{ print ($1 * 16777216 + $2 * 65536 + $3 * 256 + $4) * ($5 * 16777216 + $6 * 65536 + $7 * 256 + $8) }')
clean

echo "targets:"
ratio_of() { grep "^$1" "$work/rows.txt" | sed 's/.*ratio \([0-9.]*\).*/\1/'; }
rss_of() { grep "^$1" "$work/rows.txt" | sed 's/.*peak RSS \([0-9.]*\) MiB.*/\1/'; }
row() {  # name, value, limit, unit
  [ -n "$2" ] || { printf "  %-40s not measured\n" "$1"; return 0; }
  awk -v n="$1" -v v="$2" -v l="$3" -v u="$4" 'BEGIN { printf "  %-40s %8.2f %s (target <= %s): %s\n", n, v, u, l, v <= l ? "met" : "not met" }'
}
row "palette of $mib MiB and ten photos" "$(ratio_of "palette of the archive")" 3 "x cat"
whole=$(rss_of "palette of the archive")
part=$(rss_of "palette of a quarter")
row "palette's RSS, the whole over a quarter" "$(awk -v w="$whole" -v p="$part" 'BEGIN { print w / p }')" 1.1 "x"
row "remap --out-dir of four archives" "$(ratio_of "remap --out-dir")" 1.1 "x four remaps"
row "insert --all of 1000 pictures" "$(ratio_of "insert --all")" 2 "x extract --all"
row "insert --all, peak RSS" "$(rss_of "insert --all")" \
  "$(awk -v p="$largest_pixels" 'BEGIN { printf "%.1f", 64 + p / 1048576 }')" MiB
