#!/usr/bin/env bash
# Cross-builds both tools and the tests for 64-bit Windows with mingw-w64,
# runs the tests under wine, checks that the Windows tools give the Linux
# build's bytes on the bundled example and the Linux build's picture, and
# makes the release .zip in build-windows/packages/.
#
#   bash scripts/windows.sh   # ZUK_JOBS sets the parallel jobs of its builds and tests
#
# ZUK_DEPS_ONLY=1 installs what it needs and stops there. The Linux build it
# compares with is build/'s, built when it is not there yet.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${ZUK_JOBS:-$(nproc)}
bash scripts/deps.sh cmake make g++ libgtest-dev g++-mingw-w64-x86-64-posix wine64 googletest libspng-dev zlib1g-dev \
  libstb-dev fonts-dejavu-core groff-base zip unzip nlohmann-json3-dev
[ -z "${ZUK_DEPS_ONLY:-}" ] || exit 0

# A wine of the build's own (the one its tests run in), gone at the end, so
# that nothing of the user's is touched.
WINEPREFIX=$PWD/build-windows/wine
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
export WINEPREFIX WINEDEBUG=-all
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
trap '"$wineserver" -k 2>/dev/null || true; rm -rf "$WINEPREFIX"' EXIT
# The prefix is made once, before tests running side by side start wine.
"$wine" wineboot --init > /dev/null 2>&1
"$wineserver" -w

# libspng and zlib from Debian's source packages, built with the project's compiler.
bash scripts/png_sources.sh build-png-sources

echo "== Windows build"
cmake --preset windows
cmake --build --preset windows -j "$jobs"

echo "== The tests under wine"
ctest --preset windows -j "$jobs"

echo "== The bundled example: the Windows build against the Linux build"
# Configured only when it is not yet, so that stages beside this one that
# read build/ find it as it was.
[ -f build/CMakeCache.txt ] || cmake --preset release > /dev/null
cmake --build --preset release -j "$jobs" --target zukremap zukpal compare_pictures
scratch=$(mktemp -d)
trap '"$wineserver" -k 2>/dev/null || true; rm -rf "$WINEPREFIX" "$scratch"' EXIT
linux_status=0
build/zukremap examples/example.zuk examples/sunset.mas "$scratch/linux.zuk" > "$scratch/linux.txt" || linux_status=$?
windows_status=0
"$wine" build-windows/zukremap.exe examples/example.zuk examples/sunset.mas "$scratch/windows.zuk" \
  > "$scratch/windows-crlf.txt" || windows_status=$?
# The Windows console ends its lines with CR LF; the words are the same.
tr -d '\r' < "$scratch/windows-crlf.txt" > "$scratch/windows.txt"
[ "$linux_status" -eq 0 ] && [ "$windows_status" -eq 0 ] || { echo "exit status: Linux $linux_status, Windows $windows_status"; exit 1; }
cmp "$scratch/linux.zuk" "$scratch/windows.zuk"
diff "$scratch/linux.txt" "$scratch/windows.txt"
grep -q $'\r$' "$scratch/windows-crlf.txt" || { echo "the Windows console lines do not end with CR LF"; exit 1; }
echo "same $(wc -c < "$scratch/linux.zuk") bytes and the same $(wc -l < "$scratch/linux.txt") console lines"

echo "== Names outside the ANSI code page, and NUL as an output, on the Windows command line"
name="$scratch/$(printf '\346\227\245\346\234\254')"
cp examples/example.zuk "$name.zuk"
"$wine" build-windows/zukremap.exe "$name.zuk" examples/sunset.mas "$name-new.zuk" | tr -d '\r' > "$scratch/named.txt"
cmp "$scratch/linux.zuk" "$name-new.zuk"
diff "$scratch/linux.txt" "$scratch/named.txt"
"$wine" build-windows/zukpal.exe import examples/sunset.mas NUL 2>&1 | tr -d '\r' | grep -qx 'wrote NUL'
echo "the UTF-8 name and NUL work"

echo "== A report picture: the Windows build against the Linux build"
build/zukpal report examples/example.zuk examples/lantern.gpl --targets 0-31 --png "$scratch/linux.png" > /dev/null
"$wine" build-windows/zukpal.exe report examples/example.zuk examples/lantern.gpl --targets 0-31 \
  --png "$scratch/windows.png" > /dev/null
build/tests/compare_pictures "$scratch/linux.png" "$scratch/windows.png"

echo "== The Windows release"
(cd build-windows && cpack -B packages)
package=$(ls build-windows/packages/zukremap-*-windows-x86_64.zip)
unzip -l "$package"
# The programs' sizes in the .zip, as the documents give them: worked out here, never typed.
unzip -l "$package" | awk '/zuk(remap|pal)\.exe$/ { printf "%s: %.2f MB stripped\n", $4, $1 / 1e6 }'
unzip -q "$package" -d "$scratch/unzipped"
"$wine" "$scratch"/unzipped/zukremap-*/zukremap.exe --version | tr -d '\r'
"$wine" "$scratch"/unzipped/zukremap-*/zukpal.exe --version | tr -d '\r'
