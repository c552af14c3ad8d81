#!/usr/bin/env bash
# The behaviour record: 128 runs of zukremap and zukpal, every command with
# its options, good inputs and bad, each run's standard output and standard
# error apart, its exit status and a hash of every file it wrote, all in one
# text file. Two builds behave alike when their records are the same byte
# for byte:
#
#   bash scripts/behaviour_record.sh build /tmp/before   # on the old tree
#   bash scripts/behaviour_record.sh build /tmp/after    # on the new one
#   diff /tmp/before/record.txt /tmp/after/record.txt
#
# BUILD_DIR holds zukremap, zukpal and make_examples (a release build). The
# inputs are the bundled examples, as make_examples writes them, with
# examples/lantern.gpl, and files that zukpal writes in earlier runs of the
# record. Each run has a folder of
# its own under OUT_DIR/runs, its working folder, where its outputs go; the
# inputs are in OUT_DIR/runs/in and are named from there as ../in/NAME, so
# that the record holds no path of the machine.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: bash scripts/behaviour_record.sh BUILD_DIR OUT_DIR" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
record=$out/record.txt
runs=$out/runs
rm -rf "$runs"
mkdir -p "$runs/in"
: > "$record"
export LC_ALL=C
unset TERM NO_COLOR

# The tools by their own names, so that a usage line names them as a user's
# shell would.
zukremap() { (exec -a zukremap "$build/zukremap" "$@"); }
zukpal() { (exec -a zukpal "$build/zukpal" "$@"); }

# A console's text as it is, or its size and hash when it is not text.
show() {
  if [ ! -s "$1" ]; then
    echo "(empty)"
  elif LC_ALL=C grep -q '[^[:print:][:space:]]' "$1"; then
    echo "(binary: $(wc -c < "$1") bytes, sha256 $(sha256sum < "$1" | cut -d' ' -f1))"
  else
    cat "$1"
    [ -z "$(tail -c 1 "$1")" ] || printf '\n(no newline at the end)\n'
  fi
}

count=0
# run 'COMMAND LINE': runs it in a folder of its own, standard input closed,
# and records it.
run() {
  count=$((count + 1))
  local dir
  dir=$runs/$(printf '%03d' "$count")
  mkdir -p "$dir"
  local status=0
  (cd "$dir" && eval "$1") < /dev/null > "$runs/stdout" 2> "$runs/stderr" || status=$?
  {
    printf '=== run %03d\n$ %s\n' "$count" "$1"
    echo "status $status"
    echo "--- stdout"
    show "$runs/stdout"
    echo "--- stderr"
    show "$runs/stderr"
    echo "--- files"
    (cd "$dir" && find . -type f | LC_ALL=C sort | while read -r file; do
      echo "$(sha256sum < "$file" | cut -d' ' -f1) $(wc -c < "$file") $file"
    done)
  } >> "$record"
}
# keep FILE NAME: a file of the last run, as the input NAME of the runs after it.
keep() { cp "$runs/$(printf '%03d' "$count")/$1" "$runs/in/$2"; }

"$build/make_examples" "$runs/in" > /dev/null
cp "$(dirname "$0")/../examples/lantern.gpl" "$runs/in/"
# Bad inputs: an archive cut short in a lump, one cut inside a lump header,
# an empty file, text where a palette belongs, and a palette file one byte
# short.
head -c 2000 "$runs/in/example.zuk" > "$runs/in/cut.zuk"
head -c 40 "$runs/in/example.zuk" > "$runs/in/cut-header.zuk"
: > "$runs/in/empty.zuk"
printf 'not a palette\n' > "$runs/in/words.mas"
head -c 1542 "$runs/in/sunset.mas" > "$runs/in/short.mas"
printf 'hero.mxs 16\nfloor.til 16\n' > "$runs/in/shapes.txt"
printf 'hero.mxs 16\nnonsense\n' > "$runs/in/bad-shapes.txt"
printf '\x89PNG\r\n\x1a\nnot really' > "$runs/in/broken.png"

# zukremap: its three operands, and every way they go wrong.
run 'zukremap'
run 'zukremap ../in/example.zuk ../in/sunset.mas'
run 'zukremap ../in/example.zuk ../in/sunset.mas out.zuk'
keep out.zuk sunset.zuk
run 'zukremap ../in/art.zuk ../in/sunset.mas out.zuk'
run 'zukremap ../in/keep.zuk ../in/sunset.mas out.zuk'
run 'zukremap ../in/example.zuk ../in/sunset.mas out.zuk extra'
run 'cp ../in/example.zuk a.zuk && zukremap a.zuk ../in/sunset.mas a.zuk'
run 'zukremap ../in/missing.zuk ../in/sunset.mas out.zuk'
run 'zukremap ../in/cut.zuk ../in/sunset.mas out.zuk'
run 'zukremap ../in/cut-header.zuk ../in/sunset.mas out.zuk'
run 'zukremap ../in/empty.zuk ../in/sunset.mas out.zuk'
run 'zukremap ../in/example.zuk ../in/words.mas out.zuk'
run 'zukremap ../in/example.zuk ../in/short.mas out.zuk'
run 'zukremap ../in/example.zuk ../in/sunset.mas missing/out.zuk'
run 'zukremap --version'

# zukpal itself: its usage, its version, the completion scripts, and the
# faults of a command line.
run 'zukpal'
run 'zukpal --help'
run 'zukpal --version'
run 'zukpal --completion bash'
run 'zukpal --completion zsh'
run 'zukpal --completion fish'
run 'zukpal --completion tcsh'
run 'zukpal lsit ../in/example.zuk'
for command in import export palette report preview remap extract insert list; do
  run "zukpal $command --help"
done
run 'zukpal report ../in/example.zuk ../in/sunset.mas --summry'
run 'zukpal list ../in/example.zuk --summary'
run 'zukpal report ../in/example.zuk ../in/sunset.mas --keep'
run 'zukpal remap ../in/example.zuk ../in/sunset.mas out.zuk --force=yes'
run 'zukpal report ../in/example.zuk ../in/sunset.mas --keep 0 --keep 1'
run 'zukpal remap ../in/example.zuk ../in/sunset.mas'
run 'zukpal list ../in/example.zuk ../in/art.zuk'
run 'zukpal report ../in/example.zuk ../in/sunset.mas --dither 75'
run 'zukpal list ../in/example.zuk -q -v'
run 'zukpal report -- ../in/example.zuk ../in/sunset.mas'
run 'zukpal report --keep=0,255 ../in/example.zuk ../in/sunset.mas --summary'

# export: each kind it writes, from a palette file and from an archive.
run 'zukpal export ../in/sunset.mas sunset.pal'
keep sunset.pal sunset.pal
run 'zukpal export ../in/sunset.mas sunset.act'
keep sunset.act sunset.act
run 'zukpal export ../in/sunset.mas sunset.hex'
keep sunset.hex sunset.hex
run 'zukpal export ../in/sunset.mas sunset.png'
keep sunset.png sunset-palette.png
run 'zukpal export ../in/sunset.mas sunset.gpl'
keep sunset.gpl sunset.gpl
run 'zukpal export ../in/example.zuk example.mas'
run 'zukpal export ../in/sunset.mas -'
run 'zukpal export ../in/words.mas out.pal'
run 'zukpal export ../in/cut-header.zuk out.pal'
run 'echo old > out.pal && zukpal export ../in/sunset.mas out.pal'
run 'echo old > out.pal && zukpal export ../in/sunset.mas out.pal --force'

# import: each kind read back, the fill for an archive, and the faults.
run 'zukpal import ../in/lantern.gpl lantern.mas'
keep lantern.mas lantern.mas
run 'zukpal import ../in/sunset.pal out.mas'
run 'zukpal import ../in/sunset.act out.mas'
run 'zukpal import ../in/sunset.hex out.mas'
run 'zukpal import ../in/sunset-palette.png out.mas'
run 'zukpal import ../in/sunset.gpl - > out.mas'
run 'zukpal import ../in/lantern.gpl out.mas --fill-for ../in/example.zuk'
run 'zukpal import ../in/lantern.gpl out.mas --fill-for ../in/art.zuk --free 200-255 --distance oklab'
run 'zukpal import ../in/lantern.gpl out.mas --free 200-255'
run 'zukpal import ../in/words.mas out.mas'
run 'zukpal import ../in/lantern.gpl ../in/lantern.gpl'

# palette: designed for the art.
run 'zukpal palette ../in/art.zuk art.gpl'
run 'zukpal palette ../in/art.zuk ../in/example.zuk both.mas --colours 32'
run 'zukpal palette ../in/art.zuk base.pal --base ../in/sunset.mas --free 192-255 --transparent 255'
run 'zukpal palette ../in/example.zuk oklab.hex --colours 16 --distance oklab'
run 'zukpal palette ../in/art.zuk out.gpl --colours 1'

# list: the archives, a damaged one, standard input.
run 'zukpal list ../in/example.zuk'
run 'zukpal list ../in/keep.zuk -v'
run 'zukpal list ../in/cut.zuk'
run 'zukpal list - < ../in/keep.zuk'
run 'zukpal list ../in/empty.zuk'

# extract: one lump, every lump, and their shapes.
run 'zukpal extract ../in/example.zuk hero.mxs hero.png'
keep hero.png hero.png
run 'zukpal extract ../in/art.zuk --all art'
cp -r "$runs/$(printf '%03d' "$count")/art" "$runs/in/art"
run 'zukpal extract ../in/example.zuk --all lumps --width 16 --transparent 0 --png-level 9'
run 'zukpal extract ../in/example.zuk floor.til floor.png --shapes ../in/shapes.txt --png-level 0'
run 'zukpal extract ../in/example.zuk hero.mxs hero.png --width hero.mxs=64'
run 'zukpal extract ../in/example.zuk nothing.mxs out.png'
run 'zukpal extract ../in/example.zuk hero.mxs out.png --shapes ../in/bad-shapes.txt'
run 'echo old > out.png && zukpal extract ../in/example.zuk hero.mxs out.png'
run 'zukpal extract ../in/cut.zuk --all lumps'

# insert: a picture back, a folder back, and pictures that do not fit.
run 'zukpal insert ../in/example.zuk hero.mxs ../in/hero.png out.zuk'
run 'zukpal insert ../in/example.zuk hero.mxs ../in/sunset-palette.png out.zuk --dither'
run 'zukpal insert ../in/example.zuk ghost.mxs ../in/hero.png out.zuk --transparent 0 --keep 0-15'
run 'zukpal insert ../in/art.zuk --all ../in/art out.zuk'
run 'zukpal insert ../in/art.zuk --all ../in/art out.zuk --only-existing --dither-method ordered'
run 'zukpal insert ../in/example.zuk hero.mxs ../in/broken.png out.zuk'
run 'zukpal insert ../in/example.zuk hero.mxs ../in/missing.png out.zuk'
run 'zukpal insert ../in/example.zuk hero.mxs ../in/hero.png out.zuk --fill --free 240-255 --distance ciede2000'

# report: the table, the summary, the picture, and each option that shapes the remap.
run 'zukpal report ../in/example.zuk ../in/sunset.mas'
run 'zukpal report ../in/art.zuk ../in/lantern.gpl --summary'
run 'zukpal report ../in/example.zuk ../in/sunset.mas --png report.png'
run 'zukpal report ../in/example.zuk ../in/sunset.mas --png - --png-level 1'
run 'zukpal report ../in/example.zuk ../in/sunset.mas --keep 0,247 --targets 0-191'
run 'zukpal report ../in/example.zuk ../in/sunset.mas --map 112-127=176-191 --map 37=12 --summary'
run 'zukpal report ../in/art.zuk ../in/sunset.mas --distance ciede2000 --summary --transparent 255'
run 'zukpal report ../in/art.zuk ../in/lantern.gpl --fill --fill-from ../in/hero.png --summary'
run 'zukpal report ../in/art.zuk ../in/sunset.mas --dither=50 --dither-method search --summary'
run 'zukpal report ../in/keep.zuk ../in/sunset.mas --tables rekey --summary'
run 'zukpal report ../in/example.zuk ../in/art.zuk ../in/sunset.mas --summary'
run 'zukpal report ../in/example.zuk ../in/sunset.mas --dither --dither-lumps hero.mxs=ordered --width 16'
run 'zukpal report ../in/example.zuk ../in/sunset.mas --keep 300'
run 'zukpal report ../in/example.zuk ../in/sunset.mas --tables sideways'
run 'zukpal report ../in/cut.zuk ../in/sunset.mas'
run 'zukpal report ../in/example.zuk ../in/words.mas'

# preview: the pictures before and after.
run 'zukpal preview ../in/example.zuk ../in/sunset.mas --png preview.png'
run 'zukpal preview ../in/example.zuk ../in/sunset.mas --png hero.png --lump hero.mxs --heat --scale 2'
run 'zukpal preview ../in/art.zuk ../in/sunset.mas --png from.png --from 2 --transparent 255 --dither'
run 'zukpal preview ../in/art.zuk ../in/lantern.gpl --png rows.png --lump splash.mxs --rows 20 --width 320 --fill'
run 'zukpal preview ../in/example.zuk ../in/sunset.mas --png shapes.png --shapes ../in/shapes.txt --distance oklab --png-level 0'
run 'zukpal preview ../in/example.zuk ../in/sunset.mas'
run 'zukpal preview ../in/example.zuk ../in/sunset.mas --png out.png --scale 17'
run 'zukpal preview ../in/example.zuk ../in/sunset.mas --png out.png --lump nothing.mxs'

# remap: zukremap's rewrite and what zukpal adds to it.
run 'zukpal remap ../in/example.zuk ../in/sunset.mas out.zuk'
run 'zukpal remap ../in/art.zuk ../in/lantern.gpl out.zuk --dither --fill --keep 255 -v'
run 'zukpal remap ../in/keep.zuk ../in/sunset.mas out.zuk --tables rekey=colormap.pal --map 0=0'
run 'zukpal remap ../in/example.zuk ../in/sunset.mas out.zuk --dither-method ordered --dither-lumps hero.mxs,floor.til --shapes ../in/shapes.txt'
run 'zukpal remap --out-dir all ../in/example.zuk ../in/keep.zuk ../in/sunset.mas -q'
run 'zukpal remap ../in/example.zuk ../in/sunset.mas out.zuk --strict --distance oklab --targets 16-255'
run 'zukpal remap ../in/cut.zuk ../in/sunset.mas out.zuk'
run 'echo old > out.zuk && zukpal remap ../in/example.zuk ../in/sunset.mas out.zuk'
run 'echo old > out.zuk && zukpal remap ../in/example.zuk ../in/sunset.mas out.zuk --force'
run 'zukpal remap ../in/example.zuk ../in/sunset.mas ../in/example.zuk'
run 'zukpal remap ../in/example.zuk ../in/sunset.mas - > out.zuk'
run 'zukpal remap --out-dir missing ../in/example.zuk ../in/sunset.mas'

if [ "$count" -ne 128 ]; then
  echo "the record holds $count runs, not 128: make it 128 again" >&2
  exit 1
fi
echo "$count runs recorded in $record"
