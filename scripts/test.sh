#!/usr/bin/env bash
# Builds everything and runs the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh cmake g++ make libgtest-dev libstb-dev fonts-dejavu-core gimp-data
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DZUK_TESTS=ON ${ZUK_CMAKE_FLAGS:-}
cmake --build build -j "$(nproc)"
ctest --test-dir build --output-on-failure -j "$(nproc)"
