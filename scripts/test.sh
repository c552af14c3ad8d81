#!/usr/bin/env bash
# Builds everything and runs the tests (the release preset, warnings as errors).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh cmake g++ make libgtest-dev libstb-dev libspng-dev zlib1g-dev pngcheck fonts-dejavu-core nlohmann-json3-dev zsh fish
cmake --preset release
cmake --build --preset release -j "${ZUK_JOBS:-$(nproc)}"
ctest --preset release -j "${ZUK_JOBS:-$(nproc)}"
