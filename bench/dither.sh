#!/usr/bin/env bash
# Times zukpal remap --dither, whose lumps are dithered on every processor,
# against cat of the same archive, from the page cache: on every processor
# the process may use, and held to one, so that the spread over the
# processors shows against the one-processor time divided by their count.
# Never part of the tests.
#
#   bench/dither.sh [MIB] [RUNS] [METHOD]   (defaults: 256 MiB, 5 runs, diffusion)
set -euo pipefail
cd "$(dirname "$0")/.."
mib=${1:-256}
runs=${2:-5}
method=${3:-diffusion}
build=build-bench
work=$PWD/$build/dither
bash scripts/deps.sh time >/dev/null
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DZUK_TESTS=OFF >/dev/null
cmake --build "$build" -j "${ZUK_JOBS:-$(nproc)}" --target zukpal make_bench_archive >/dev/null
mkdir -p "$work"
archive=$work/bench.zuk
palette=$work/bench.mas
if [ "$(stat -c %s "$archive" 2>/dev/null || echo 0)" -ne $(( mib * 1024 * 1024 )) ]; then
  "$build/make_bench_archive" "$archive" "$palette" $(( mib * 1024 ))
fi
processors=$(nproc)
one=$(taskset -cp $$ | sed 's/.*: //; s/[-,].*//')
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
now() { date +%s%N; }
seconds() {  # the command: its time in nanoseconds
  local start end
  rm -f "$work/out.zuk"
  start=$(now)
  "$@" >/dev/null 2>&1
  end=$(now)
  echo $(( end - start ))
}
remap=("$PWD/$build/zukpal" remap "$archive" "$palette" "$work/out.zuk" --dither-method "$method" --force)
"${remap[@]}" >/dev/null 2>&1
: > "$work/all.txt"; : > "$work/one.txt"; : > "$work/cat.txt"
for _ in $(seq "$runs"); do
  seconds sh -c 'cat "$1" > "$2"' sh "$archive" "$work/out.zuk" >> "$work/cat.txt"
  seconds "${remap[@]}" >> "$work/all.txt"
  seconds taskset -c "$one" "${remap[@]}" >> "$work/one.txt"
done
rss=$( { /usr/bin/time -f %M "${remap[@]}" >/dev/null; } 2>&1 | tail -n 1)
c=$(median < "$work/cat.txt"); a=$(median < "$work/all.txt"); o=$(median < "$work/one.txt")
awk -v c="$c" -v a="$a" -v o="$o" -v p="$processors" -v mib="$mib" -v runs="$runs" -v m="$method" -v rss="$rss" 'BEGIN {
  printf "remap --dither-method %s of %d MiB, medians of %d runs taken in turn:\n", m, mib, runs
  printf "  %d processors: %.3f s (peak RSS %.1f MiB); one processor: %.3f s; cat %.3f s\n", p, a / 1e9, rss / 1024, o / 1e9, c / 1e9
  printf "  against cat: %.2f x on %d processors (target <= 8: %s)\n", a / c, p, a / c <= 8 ? "met" : "missed"
  printf "  against the one-processor time over %d: %.2f x (target <= 1.3: %s)\n", p, a / (o / p), a / (o / p) <= 1.3 ? "met" : "missed"
}'
