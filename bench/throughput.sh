#!/usr/bin/env bash
# Times zukremap against cat on the same archive, from the page cache.
#
#   bench/throughput.sh [MIB] [RUNS]     (defaults: 256 MiB, 9 runs each)
#
# Builds Release into build-bench/, writes the archive there, runs one warm-up
# of each, then alternates the two RUNS times and prints the medians, their
# ratio, the throughput and the peak resident memory of each.
set -euo pipefail
cd "$(dirname "$0")/.."
mib=${1:-256}
runs=${2:-9}
build=build-bench
work=$build/throughput

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DZUK_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target zukremap make_bench_archive >/dev/null
mkdir -p "$work"
archive=$work/bench.zuk
palette=$work/bench.mas
"$build/make_bench_archive" "$archive" "$palette" "$mib"
bytes=$(stat -c %s "$archive")

# One timed run: prints "seconds peak_kib".
timed() {
  local start end
  start=$(date +%s%N)
  /usr/bin/time -f %M -o "$work/rss" "$@" >/dev/null
  end=$(date +%s%N)
  echo "$(( end - start )) $(cat "$work/rss")"
}
# Each run writes a new file: truncating the last run's output is not timed.
run_tool() { rm -f "$work/out.zuk"; timed "$build/zukremap" "$archive" "$palette" "$work/out.zuk"; }
run_cat() { rm -f "$work/cat.zuk"; timed sh -c 'cat "$1" > "$2"' sh "$archive" "$work/cat.zuk"; }

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

run_tool >/dev/null
run_cat >/dev/null
: > "$work/tool.txt"
: > "$work/cat.txt"
for _ in $(seq "$runs"); do
  run_tool >> "$work/tool.txt"
  run_cat >> "$work/cat.txt"
done

tool_ns=$(cut -d' ' -f1 "$work/tool.txt" | median)
cat_ns=$(cut -d' ' -f1 "$work/cat.txt" | median)
tool_kib=$(cut -d' ' -f2 "$work/tool.txt" | sort -n | tail -1)
cat_kib=$(cut -d' ' -f2 "$work/cat.txt" | sort -n | tail -1)
cmp -s <(wc -c < "$work/out.zuk") <(echo "$bytes") || { echo "output length differs from input" >&2; exit 1; }

awk -v b="$bytes" -v t="$tool_ns" -v c="$cat_ns" -v tk="$tool_kib" -v ck="$cat_kib" -v n="$runs" 'BEGIN {
  mib = b / 1048576
  printf "archive: %.1f MiB, %d runs each after a warm-up\n", mib, n
  printf "zukremap: median %.3f s, %.0f MiB/s, peak RSS %.1f MiB\n", t / 1e9, mib / (t / 1e9), tk / 1024
  printf "cat:      median %.3f s, %.0f MiB/s, peak RSS %.1f MiB\n", c / 1e9, mib / (c / 1e9), ck / 1024
  printf "ratio zukremap/cat: %.2f\n", t / c
}'
rm -f "$work/out.zuk" "$work/cat.zuk"
