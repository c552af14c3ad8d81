#!/usr/bin/env bash
# Builds the release packages of both tools: a Debian package and a .tar.gz
# of the installed tree, into build/packages/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh cmake g++ make libstb-dev libspng-dev zlib1g-dev fonts-dejavu-core dpkg-dev lintian
cmake --preset release
cmake --build --preset release -j "${ZUK_JOBS:-$(nproc)}" --target zukremap zukpal compressed_documents
(cd build && cpack -B packages)
ls build/packages/*.deb build/packages/*.tar.gz
# The Debian package as Debian's checks see it: any error fails the build.
lintian --fail-on error --allow-root build/packages/zukremap_*_amd64.deb
