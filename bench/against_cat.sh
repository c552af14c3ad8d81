# Shared by the benchmarks that time a command against cat of the same
# archive: source it after setting work (a scratch folder), archive and runs.
# Each run follows cat copying $archive, in turn; the rows go to
# $work/rows.txt as "LABEL: T s, cat C s, ratio R, peak RSS M MiB".

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
now() { date +%s%N; }
# One timed run of a command: prints "nanoseconds peak_kib status".
timed() {
  local start end status=0
  start=$(now)
  /usr/bin/time -f %M -o "$work/rss" "$@" >/dev/null 2>&1 || status=$?
  end=$(now)
  echo "$(( end - start )) $(tail -n 1 "$work/rss") $status"
}
clean() { rm -rf "$work/out" "$work/out.zuk" "$work/out.png" "$work/cat.zuk" "$work/im.png"; }

# label, then the command; each run follows cat copying the archive.
against_cat() {
  local label=$1
  shift
  clean
  "$@" >/dev/null 2>&1 || { echo "$label: the command failed; left out"; return 0; }
  : > "$work/tool.txt"
  : > "$work/cat.txt"
  for _ in $(seq "$runs"); do
    clean
    timed sh -c 'cat "$1" > "$2"' sh "$archive" "$work/cat.zuk" >> "$work/cat.txt"
    clean
    timed "$@" >> "$work/tool.txt"
  done
  clean
  local t c k
  t=$(cut -d' ' -f1 "$work/tool.txt" | median)
  c=$(cut -d' ' -f1 "$work/cat.txt" | median)
  k=$(cut -d' ' -f2 "$work/tool.txt" | sort -n | tail -n 1)
  awk -v label="$label" -v t="$t" -v c="$c" -v k="$k" 'BEGIN {
    printf "%s: %.3f s, cat %.3f s, ratio %.2f, peak RSS %.1f MiB\n", label, t / 1e9, c / 1e9, t / c, k / 1024
  }' | tee -a "$work/rows.txt"
}

ratio_of() { grep "^$1:" "$work/rows.txt" | sed 's/.*ratio \([0-9.]*\).*/\1/'; }
rss_of() { grep "^$1:" "$work/rows.txt" | sed 's/.*peak RSS \([0-9.]*\) MiB.*/\1/'; }
# A target's row: name, value, limit, unit.
row() {
  [ -n "$2" ] || { printf "  %-44s not measured\n" "$1"; return 0; }
  awk -v n="$1" -v v="$2" -v l="$3" -v u="$4" 'BEGIN { printf "  %-44s %8.2f %s (target <= %s): %s\n", n, v, u, l, v <= l ? "met" : "not met" }'
}
