#!/usr/bin/env bash
# Builds the release packages of both tools: a Debian package and a .tar.gz
# of the installed tree, into build/packages/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh cmake g++ make libstb-dev fonts-dejavu-core dpkg-dev
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release ${ZUK_CMAKE_FLAGS:-}
cmake --build build -j "$(nproc)" --target zukremap zukpal
(cd build && cpack -B packages)
ls build/packages/*.deb build/packages/*.tar.gz
