#!/usr/bin/env bash
# Times zukremap against cat, from the page cache, on demand: never part of
# the tests.
#
#   bench/throughput.sh [MIB] [RUNS] [BATCH]   (defaults: 256 MiB, 11 runs, 150 files)
#
# 1. One large archive of MIB MiB, with every processor, held to two
#    (taskset -c 0,1) and to one (taskset -c 0): after a warm-up, the two
#    commands alternate RUNS times; it prints the medians, their ratio, the
#    throughput and the peak resident memory.
# 2. Batches of BATCH archives of 64 KiB and of 1 MiB, each converted by its
#    own zukremap process, against cat over the same files: it prints the
#    extra milliseconds per file, the median of RUNS batches.
set -euo pipefail
cd "$(dirname "$0")/.."
mib=${1:-256}
runs=${2:-11}
batch=${3:-150}
build=build-bench
work=$build/throughput

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DZUK_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target zukremap make_bench_archive >/dev/null
mkdir -p "$work"
tool=$PWD/$build/zukremap

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
now() { date +%s%N; }

# One timed run of a command: prints "nanoseconds peak_kib". The output file
# is removed first, so that truncating the last run's output is not timed.
timed() {
  local out=$1 start end
  shift
  rm -f "$out"
  start=$(now)
  /usr/bin/time -f %M -o "$work/rss" "$@" >/dev/null
  end=$(now)
  echo "$(( end - start )) $(cat "$work/rss")"
}

large() {  # label, then the prefix that holds the processors (may be empty)
  local label=$1
  shift
  local archive=$work/large.zuk palette=$work/large.mas
  [ -f "$archive" ] || "$build/make_bench_archive" "$archive" "$palette" $(( mib * 1024 ))
  local bytes
  bytes=$(stat -c %s "$archive")
  run_tool() { timed "$work/out.zuk" "$@" "$tool" "$archive" "$palette" "$work/out.zuk"; }
  run_cat() { timed "$work/cat.zuk" "$@" sh -c 'cat "$1" > "$2"' sh "$archive" "$work/cat.zuk"; }
  run_tool "$@" >/dev/null
  run_cat "$@" >/dev/null
  : > "$work/tool.txt"
  : > "$work/cat.txt"
  for _ in $(seq "$runs"); do
    run_tool "$@" >> "$work/tool.txt"
    run_cat "$@" >> "$work/cat.txt"
  done
  cmp -s <(wc -c < "$work/out.zuk") <(echo "$bytes") || { echo "output length differs from input" >&2; exit 1; }
  local tool_ns cat_ns tool_kib cat_kib
  tool_ns=$(cut -d' ' -f1 "$work/tool.txt" | median)
  cat_ns=$(cut -d' ' -f1 "$work/cat.txt" | median)
  tool_kib=$(cut -d' ' -f2 "$work/tool.txt" | sort -n | tail -1)
  cat_kib=$(cut -d' ' -f2 "$work/cat.txt" | sort -n | tail -1)
  awk -v label="$label" -v b="$bytes" -v t="$tool_ns" -v c="$cat_ns" -v tk="$tool_kib" -v ck="$cat_kib" 'BEGIN {
    mib = b / 1048576
    printf "%s, %.1f MiB: zukremap %.3f s (%.0f MiB/s, peak RSS %.1f MiB), cat %.3f s (%.0f MiB/s, peak RSS %.1f MiB), ratio %.2f\n",
      label, mib, t / 1e9, mib / (t / 1e9), tk / 1024, c / 1e9, mib / (c / 1e9), ck / 1024, t / c
  }'
  rm -f "$work/out.zuk" "$work/cat.zuk"
}

batches() {  # KiB per archive
  local kib=$1 dir=$work/batch-$1
  mkdir -p "$dir"
  if [ ! -f "$dir/$(( batch - 1 )).zuk" ]; then
    for i in $(seq 0 $(( batch - 1 ))); do "$build/make_bench_archive" "$dir/$i.zuk" "$dir/new.mas" "$kib"; done
  fi
  one_batch_tool() {
    rm -f "$dir"/*.out
    local start
    start=$(now)
    for i in $(seq 0 $(( batch - 1 ))); do "$tool" "$dir/$i.zuk" "$dir/new.mas" "$dir/$i.out" >/dev/null; done
    echo $(( $(now) - start ))
  }
  one_batch_cat() {
    rm -f "$dir"/*.out
    local start
    start=$(now)
    for i in $(seq 0 $(( batch - 1 ))); do cat "$dir/$i.zuk" > "$dir/$i.out"; done
    echo $(( $(now) - start ))
  }
  one_batch_tool >/dev/null
  one_batch_cat >/dev/null
  : > "$work/tool.txt"
  : > "$work/cat.txt"
  for _ in $(seq "$runs"); do
    one_batch_tool >> "$work/tool.txt"
    one_batch_cat >> "$work/cat.txt"
  done
  rm -f "$dir"/*.out
  local tool_ns cat_ns
  tool_ns=$(median < "$work/tool.txt")
  cat_ns=$(median < "$work/cat.txt")
  awk -v kib="$kib" -v n="$batch" -v t="$tool_ns" -v c="$cat_ns" 'BEGIN {
    printf "batch of %d archives of %d KiB: zukremap %.1f ms, cat %.1f ms, %.2f ms a file over cat\n",
      n, kib, t / 1e6, c / 1e6, (t - c) / 1e6 / n
  }'
}

echo "zukremap against cat, medians of $runs runs each after a warm-up, taken in turn; $(nproc) processors"
large "all processors"
large "two processors" taskset -c 0,1
large "one processor" taskset -c 0
batches 64
batches 1024
