# The benchmarks' timing, sourced by them: the median of numbers, one a
# line; the time now in nanoseconds; and one timed run of a command, which
# prints "nanoseconds peak_kib status" (its peak resident memory by GNU
# time, into "$work/rss").
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
now() { date +%s%N; }
timed() {
  local start end status=0
  start=$(now)
  /usr/bin/time -f %M -o "$work/rss" "$@" >/dev/null 2>&1 || status=$?
  end=$(now)
  echo "$(( end - start )) $(tail -n 1 "$work/rss") $status"
}
