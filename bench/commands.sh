#!/usr/bin/env bash
# Times every command of both tools that goes through a whole archive,
# against cat of the same archive, from the page cache, on demand: never
# part of the tests.
#
#   bench/commands.sh [RUNS] [MIB ...]   (defaults: 3 runs, 256 and 1024 MiB)
#
# 1. For each size, the bench archive of 64 KiB lumps: remap --dither (on
#    every processor and on one; the first size only, it is the slowest),
#    extract --all, preview --png (the default sheet and --width 256),
#    report --png and remap --fill (of 16 entries): the median of
#    RUNS runs after a warm-up, each taken in turn with cat copying the
#    archive, the ratio and the peak resident memory.
# 2. zukremap of an archive of 10^7 lumps of 46 bytes, its console into
#    /dev/null.
# 3. Every row of the targets with its figure.
#
# Run it under `taskset -c 0,1` for two processors. ZUK_BENCH_ZUKPAL=PATH and
# ZUK_BENCH_ZUKREMAP=PATH time another build's tools (an older tree's) on
# the same cases; ZUK_BENCH_LUMPS=N changes the count of small lumps.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
shift || true
[ $# -gt 0 ] && sizes=("$@") || sizes=(256 1024)
build=build-bench
work=$PWD/$build/commands

bash scripts/deps.sh time >/dev/null
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DZUK_TESTS=OFF >/dev/null
cmake --build "$build" -j "${ZUK_JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}" --target zukpal zukremap make_bench_archive >/dev/null
zukpal=${ZUK_BENCH_ZUKPAL:-$PWD/$build/zukpal}
zukremap=${ZUK_BENCH_ZUKREMAP:-$PWD/$build/zukremap}
processors=$(nproc)
first_processor=$(taskset -cp $$ | sed 's/.*: //; s/[-,].*//')
mkdir -p "$work"
source bench/against_cat.sh

: > "$work/rows.txt"
echo "zukpal ($zukpal) and zukremap ($zukremap) against cat, medians of $runs runs after a warm-up, taken in turn; $processors processors"
for mib in "${sizes[@]}"; do
  archive=$work/large-$mib.zuk
  palette=$work/large-$mib.mas
  [ "$(stat -c %s "$archive" 2>/dev/null || echo 0)" -eq $(( mib * 1024 * 1024 )) ] ||
    "$build/make_bench_archive" "$archive" "$palette" $(( mib * 1024 ))
  if [ "$mib" = "${sizes[0]}" ]; then
    against_cat "remap --dither, $mib MiB" "$zukpal" remap "$archive" "$palette" "$work/out.zuk" --dither
    against_cat "remap --dither on one processor, $mib MiB" taskset -c "$first_processor" \
      "$zukpal" remap "$archive" "$palette" "$work/out.zuk" --dither
  fi
  against_cat "extract --all, $mib MiB" "$zukpal" extract "$archive" --all "$work/out"
  against_cat "preview --png, $mib MiB" "$zukpal" preview "$archive" "$palette" --png "$work/out.png"
  against_cat "preview --width 256 --png, $mib MiB" "$zukpal" preview "$archive" "$palette" --width 256 --png "$work/out.png"
  against_cat "report --png, $mib MiB" "$zukpal" report "$archive" "$palette" --png "$work/out.png"
  against_cat "remap --fill, $mib MiB" "$zukpal" remap "$archive" "$palette" "$work/out.zuk" --fill --free 240-255
done

lumps=${ZUK_BENCH_LUMPS:-10000000}
archive=$work/small-lumps.zuk
palette=$work/small-lumps.mas
# 46 bytes a lump: a name of five characters, its NUL, the size field and 36 bytes.
kib=$(( (lumps * 46 + 1543 + 16) / 1024 ))
[ "$(stat -c %s "$archive" 2>/dev/null || echo 0)" -eq $(( kib * 1024 )) ] ||
  "$build/make_bench_archive" "$archive" "$palette" "$kib" 36
against_cat "zukremap, $lumps lumps of 46 bytes" "$zukremap" "$archive" "$palette" "$work/out.zuk"

echo "targets:"
largest=${sizes[-1]}
smallest=${sizes[0]}
dither=$(ratio_of "remap --dither, $smallest MiB")
seconds_of() { grep "^$1:" "$work/rows.txt" | sed 's/^[^:]*: \([0-9.]*\) s.*/\1/'; }
one=$(seconds_of "remap --dither on one processor, $smallest MiB")
all=$(seconds_of "remap --dither, $smallest MiB")
row "preview --width 256 --png, $largest MiB" "$(ratio_of "preview --width 256 --png, $largest MiB")" 1.5 "x cat"
row "preview --png, $largest MiB" "$(ratio_of "preview --png, $largest MiB")" 2 "x cat"
row "report --png, $smallest MiB" "$(ratio_of "report --png, $smallest MiB")" 1.2 "x cat"
row "extract --all, $largest MiB" "$(ratio_of "extract --all, $largest MiB")" 6 "x cat"
row "extract --all, $largest MiB, peak RSS" "$(rss_of "extract --all, $largest MiB")" 64 MiB
row "remap --dither, $smallest MiB" "$dither" 8 "x cat"
if [ -n "$one" ] && [ -n "$all" ]; then
  row "remap --dither, x (one processor / $processors)" "$(awk -v a="$all" -v o="$one" -v p="$processors" 'BEGIN { print a / (o / p) }')" 1.3 ""
fi
row "zukremap, $lumps lumps of 46 bytes" "$(ratio_of "zukremap, $lumps lumps of 46 bytes")" 1.5 "x cat"
