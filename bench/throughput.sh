#!/usr/bin/env bash
# Times zukremap against cat, from the page cache, on demand: never part of
# the tests.
#
#   bench/throughput.sh [MIB] [RUNS] [BATCH]   (defaults: 256 MiB, 11 runs, 150 files)
#
# 1. One large archive of MIB MiB, with every processor, held to two and to
#    one: after a warm-up, the two commands alternate RUNS times, the output
#    removed before each run, outside the timing; it prints the medians,
#    their ratio, the throughput and the peak resident memory.
# 2. Batches of BATCH archives of 64 KiB and of 1 MiB, each converted by its
#    own zukremap process, against cat over the same files: it prints the
#    extra milliseconds per file, the median of RUNS batches.
# 3. The speed of each translation kernel, and every row of the targets with
#    its figure.
#
# ZUK_BENCH_CPUS=11-14 (a taskset list) holds every case to those processors:
# "every processor" is then all of them, "two" the first two, "one" the
# first. Without it, every processor is the machine's, two are 0,1 and one is 0.
set -euo pipefail
cd "$(dirname "$0")/.."
mib=${1:-256}
runs=${2:-11}
batch=${3:-150}
build=build-bench
work=$build/throughput

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DZUK_TESTS=OFF >/dev/null
cmake --build "$build" -j "${ZUK_JOBS:-$(nproc)}" --target zukremap make_bench_archive kernel_speed >/dev/null
mkdir -p "$work"
tool=$PWD/$build/zukremap

# The processors of the held cases, as taskset arguments. With a list, this
# script and all it starts hold to it, and every processor means all of it.
two=(taskset -c 0,1) one=(taskset -c 0)
if [ -n "${ZUK_BENCH_CPUS:-}" ]; then
  listed=()
  for part in ${ZUK_BENCH_CPUS//,/ }; do
    if [[ $part == *-* ]]; then listed+=($(seq "${part%-*}" "${part#*-}")); else listed+=("$part"); fi
  done
  taskset -cp "$ZUK_BENCH_CPUS" $$ >/dev/null
  one=(taskset -c "${listed[0]}")
  two=(taskset -c "${listed[0]},${listed[1]:-${listed[0]}}")
fi
peak_kib=0
note_peak() { [ "$1" -gt "$peak_kib" ] && peak_kib=$1; return 0; }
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
  # Made again when an earlier run asked for another size.
  if [ "$(stat -c %s "$archive" 2>/dev/null || echo 0)" -ne $(( mib * 1024 * 1024 )) ]; then
    "$build/make_bench_archive" "$archive" "$palette" $(( mib * 1024 ))
  fi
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
  note_peak "$tool_kib"
  cat_kib=$(cut -d' ' -f2 "$work/cat.txt" | sort -n | tail -1)
  awk -v label="$label" -v b="$bytes" -v t="$tool_ns" -v c="$cat_ns" -v tk="$tool_kib" -v ck="$cat_kib" 'BEGIN {
    mib = b / 1048576
    printf "%s, %.1f MiB: zukremap %.3f s (%.0f MiB/s, peak RSS %.1f MiB), cat %.3f s (%.0f MiB/s, peak RSS %.1f MiB), ratio %.2f\n",
      label, mib, t / 1e9, mib / (t / 1e9), tk / 1024, c / 1e9, mib / (c / 1e9), ck / 1024, t / c
  }' | tee -a "$work/rows.txt"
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
  # The memory of one file of the batch, outside the timing.
  /usr/bin/time -f %M -o "$work/rss" "$tool" "$dir/0.zuk" "$dir/new.mas" "$dir/0.out" >/dev/null
  note_peak "$(cat "$work/rss")"
  rm -f "$dir"/*.out
  local tool_ns cat_ns
  tool_ns=$(median < "$work/tool.txt")
  cat_ns=$(median < "$work/cat.txt")
  awk -v kib="$kib" -v n="$batch" -v t="$tool_ns" -v c="$cat_ns" 'BEGIN {
    printf "batch of %d archives of %d KiB: zukremap %.1f ms, cat %.1f ms, %.2f ms a file over cat\n",
      n, kib, t / 1e6, c / 1e6, (t - c) / 1e6 / n
  }' | tee -a "$work/rows.txt"
}

: > "$work/rows.txt"
echo "zukremap against cat, medians of $runs runs each after a warm-up, taken in turn; $(nproc) processors${ZUK_BENCH_CPUS:+, held to $ZUK_BENCH_CPUS}"
large "all processors"
large "two processors" "${two[@]}"
large "one processor" "${one[@]}"
batches 64
batches 1024
"${one[@]}" "$build/kernel_speed"

# Every row of the targets, with the figure measured above.
ratio_of() { grep "^$1," "$work/rows.txt" | sed 's/.*ratio //'; }
over_of() { grep "archives of $1 KiB" "$work/rows.txt" | sed 's/.*, \([-0-9.]*\) ms a file over cat/\1/'; }
echo "targets:"
awk -v all="$(ratio_of "all processors")" -v two="$(ratio_of "two processors")" -v one="$(ratio_of "one processor")" \
    -v small="$(over_of 64)" -v large="$(over_of 1024)" -v rss="$peak_kib" 'BEGIN {
  row("all processors", all, 0.85, "x cat")
  row("two processors", two, 1.0, "x cat")
  row("one processor", one, 1.3, "x cat")
  row("64 KiB batch", small, 0.1, "ms a file over cat")
  row("1 MiB batch", large, 0.3, "ms a file over cat")
  row("peak RSS, any size", rss / 1024, 8, "MiB")
}
function row(name, value, limit, unit) {
  printf "  %-20s %6.2f %s (target <= %s): %s\n", name, value, unit, limit, value <= limit ? "met" : "not met"
}'
