#!/usr/bin/env bash
# Builds zukremap and zukpal, moves the bundled example archive onto the
# sunset palette, and draws zukpal's report of that remap.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh cmake g++ make libstb-dev libspng-dev zlib1g-dev fonts-dejavu-core
cmake --preset release > /dev/null
cmake --build --preset release -j "${ZUK_JOBS:-$(nproc)}" --target zukremap zukpal
echo
echo "\$ build/zukremap examples/example.zuk examples/sunset.mas example-sunset.zuk"
build/zukremap examples/example.zuk examples/sunset.mas example-sunset.zuk
echo
echo "\$ build/zukpal report examples/example.zuk examples/sunset.mas --png example-sunset-report.png"
build/zukpal report examples/example.zuk examples/sunset.mas --png example-sunset-report.png | sed -n "/^new colours chosen/,\$p"
cat <<MSG

The two programs are $PWD/build/zukremap and $PWD/build/zukpal.
To call them by name, install them (with their man pages) under ~/.local:
  cmake --install build --prefix ~/.local
and have ~/.local/bin on your PATH (export PATH="\$HOME/.local/bin:\$PATH").
MSG
