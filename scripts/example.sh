#!/usr/bin/env bash
# Builds zukremap and moves the bundled example archive onto the sunset palette.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh cmake g++ make libstb-dev fonts-dejavu-core
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)" --target zukremap
./build/zukremap examples/example.zuk examples/sunset.mas example-sunset.zuk
