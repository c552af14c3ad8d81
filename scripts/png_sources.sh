#!/usr/bin/env bash
# Unpacks Debian's source packages of libspng and zlib, at the versions of
# the Linux build's libspng-dev and zlib1g-dev, for the Windows and web
# builds, which compile them with the project's compiler and flags:
#
#   bash scripts/png_sources.sh DIR   # DIR/libspng and DIR/zlib, made once
#
# apt-get works with a source list of its own in DIR/apt (Debian's mirror,
# its signatures checked against Debian's keyring), so that the machine's
# own lists and cache stay as they are.
set -euo pipefail
dir=${1:?usage: png_sources.sh DIR}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
bash "$(dirname "$0")/deps.sh" dpkg-dev libspng-dev zlib1g-dev debian-archive-keyring

version_of() { dpkg-query -W -f='${source:Version}' "$1"; }
spng_version=$(version_of libspng-dev)
zlib_version=$(version_of zlib1g-dev)
stamp="libspng=$spng_version zlib=$zlib_version"
if [ -f "$dir/versions" ] && [ "$(cat "$dir/versions")" = "$stamp" ] && [ -f "$dir/libspng/spng/spng.c" ] &&
  [ -f "$dir/zlib/deflate.c" ]; then
  exit 0
fi

apt_dir=$dir/apt
rm -rf "$apt_dir" "$dir/libspng" "$dir/zlib" "$dir/unpacked"
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$dir/unpacked"
: > "$apt_dir/sources.list"
cat > "$apt_dir/sources.list.d/debian-sources.sources" <<'LIST'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
LIST
apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "Dir::Cache::pkgcache="
  -o "Dir::Cache::srcpkgcache=" -o "APT::Sandbox::User=root")
apt-get "${apt_options[@]}" -q update
# The mirror's source of the same upstream version where the installed
# package's own revision (a point release's) is not on it.
source_version() {  # package, installed version
  local listed
  listed=$(apt-cache "${apt_options[@]}" showsrc "$1" | sed -n 's/^Version: //p')
  if grep -qxF "$2" <<< "$listed"; then echo "$2"; return; fi
  grep -F "${2%-*}-" <<< "$listed" | sort -V | tail -n 1
}
spng_source=$(source_version libspng "$spng_version")
zlib_source=$(source_version zlib "$zlib_version")
[ -n "$spng_source" ] && [ -n "$zlib_source" ] || { echo "no source of libspng $spng_version or zlib $zlib_version on the mirror"; exit 1; }
(cd "$dir/unpacked" && apt-get "${apt_options[@]}" -q source "libspng=$spng_source" "zlib=$zlib_source")
mv "$dir"/unpacked/libspng-*/ "$dir/libspng"
mv "$dir"/unpacked/zlib-*/ "$dir/zlib"
rm -rf "$dir/unpacked" "$apt_dir/cache"
echo "$stamp" > "$dir/versions"
echo "unpacked libspng $spng_source and zlib $zlib_source into $dir"
