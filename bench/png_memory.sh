#!/usr/bin/env bash
# What insert and import cost on small PNG files of large pictures: the
# time and the peak resident memory of each, never part of the tests.
#
#   bench/png_memory.sh [RUNS]   (default: 3 runs, the median time and the largest memory)
#
# The pictures (bench/make_png_bombs.cpp): a 1 MB interlaced RGBA picture of
# 16384 x 16384 whose every pixel is transparent, which insert refuses at its
# first pixel and import reads for its colours; a 33 kB 1-bit grey one and a
# 0.26 MB interlaced grey one of the same size, which both take; and a 1 MB
# 16-bit grey one of 23170 x 23170, refused from its header.
#
# Targets: the peak RSS of each, at most the picture's pixels in bytes plus
# 64 MiB; a refusal decided by the header or the first pixel in 0.5 s or
# less; the others take time in proportion to the pixels decoded.
#
# ZUK_BENCH_ZUKPAL=PATH also runs another build's zukpal (an older tree's)
# on the same cases, in turn with this one's, for its rows beside these.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
build=build-bench
work=$PWD/$build/png-memory

bash scripts/deps.sh time >/dev/null
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DZUK_TESTS=OFF >/dev/null
cmake --build "$build" -j "${ZUK_JOBS:-$(nproc)}" --target zukpal make_png_bombs >/dev/null
mkdir -p "$work"
[ -f "$work/grey-interlaced.png" ] ||
  "$build/make_png_bombs" "$work/grey-bomb.png" "$work/index-bomb.png" "$work/rgba-interlaced.png" \
    "$work/grey-1bit.png" "$work/grey-interlaced.png"

tools=("this:$PWD/$build/zukpal")
[ -n "${ZUK_BENCH_ZUKPAL:-}" ] && tools=("other:$ZUK_BENCH_ZUKPAL" "${tools[@]}")

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# One run: "seconds peak_kib status".
timed() {
  local status=0
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>&1 || status=$?
  echo "$(tail -n 1 "$work/time") $status"
}

printf "%-6s %-7s %-22s %9s %8s %12s %7s  %s\n" build command picture "file MB" seconds "peak RSS MiB" status targets
for case in "insert rgba-interlaced 1" "import rgba-interlaced 0" "insert grey-1bit 0" "import grey-1bit 0" \
            "insert grey-interlaced 0" "import grey-interlaced 0" "insert grey-bomb 1" "import grey-bomb 1"; do
  read -r command picture decided_at_once <<< "$case"
  png=$work/$picture.png
  for tool in "${tools[@]}"; do
    name=${tool%%:*}
    zukpal=${tool#*:}
    : > "$work/runs"
    for _ in $(seq "$runs"); do
      rm -f "$work/out.zuk" "$work/out.mas"
      if [ "$command" = insert ]; then
        timed "$zukpal" insert examples/example.zuk art.mxs "$png" "$work/out.zuk" >> "$work/runs"
      else
        timed "$zukpal" import "$png" "$work/out.mas" >> "$work/runs"
      fi
    done
    seconds=$(cut -d' ' -f1 "$work/runs" | median)
    kib=$(cut -d' ' -f2 "$work/runs" | sort -n | tail -n 1)
    status=$(tail -n 1 "$work/runs" | cut -d' ' -f3)
    # The picture's pixels, from its header.
    pixels=$(od -An -tu1 -j16 -N8 "$png" | awk '{ print ($1 * 16777216 + $2 * 65536 + $3 * 256 + $4) * ($5 * 16777216 + $6 * 65536 + $7 * 256 + $8) }')
    awk -v b="$name" -v c="$command" -v p="$picture" -v f="$(stat -c %s "$png")" -v t="$seconds" -v k="$kib" \
        -v s="$status" -v px="$pixels" -v once="$decided_at_once" 'BEGIN {
      limit = px / 1048576 + 64
      verdict = sprintf("RSS <= %.0f MiB: %s", limit, k / 1024 <= limit ? "met" : "not met")
      if (once) verdict = verdict sprintf("; <= 0.5 s: %s", t <= 0.5 ? "met" : "not met")
      printf "%-6s %-7s %-22s %9.2f %8.3f %12.1f %7d  %s\n", b, c, p, f / 1e6, t, k / 1024, s, verdict
    }'
  done
done
rm -f "$work/out.zuk" "$work/out.mas"
