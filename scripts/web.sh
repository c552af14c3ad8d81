#!/usr/bin/env bash
# The browser build and its tests: the web preset builds the page's module
# and the node tools; the node tools are compared with the native ones; the
# page, served on 127.0.0.1, is driven in headless Chromium and compared with
# the native zukpal; then the release .zip of the page is made.
#
#   bash scripts/web.sh   # ZUK_JOBS sets the build's parallel jobs
#
# ZUK_DEPS_ONLY=1 installs what it needs and stops there. The native tools
# it compares with are build/'s (the release preset), built when they are
# not there yet; the node tools' tests are built apart, in build-node/.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${ZUK_JOBS:-$(nproc)}
bash scripts/deps.sh cmake g++ make libgtest-dev libstb-dev libspng-dev zlib1g-dev pngcheck fonts-dejavu-core nlohmann-json3-dev \
  emscripten chromium python3
[ -z "${ZUK_DEPS_ONLY:-}" ] || exit 0
# libspng and zlib from Debian's source packages, built with emscripten.
bash scripts/png_sources.sh build-png-sources
# npm comes with some builds of node; Debian's own node needs Debian's npm.
command -v npm > /dev/null || bash scripts/deps.sh npm
# Debian's emscripten finds its JavaScript packages there, whichever node runs it.
export NODE_PATH=/usr/share/nodejs

echo "-- the web preset: build/web"
cmake --preset web
cmake --build --preset web -j "$jobs"

echo "-- the node tools against the native ones"
# A native build of their own, so that build/ stays as other stages read it.
cmake --preset release -B build-node -DZUK_NODE_TOOLS_DIR="$PWD/build/web" -DZUK_BENCH=OFF > /dev/null
cmake --build build-node -j "$jobs" --target zuk_node_tools_tests
ctest --test-dir build-node -j "$jobs" -R '^NodeTools\.'
[ -f build/CMakeCache.txt ] || cmake --preset release > /dev/null
cmake --build --preset release -j "$jobs" --target zukremap zukpal make_bench_archive

echo "-- the page in headless Chromium against the native zukpal"
(cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
echo "page: $(du -cb build/web/site/* | tail -n 1 | cut -f 1) bytes," \
  "$(cat build/web/site/* | gzip -9 | wc -c) bytes compressed"
node tests/web/browser_test.mjs build/web/site build build/web/browser-test
echo "the README's pictures: build/web/browser-test/web-1280.png, web-200.png, web-390.png, web-ramp.png, web-readout.png"

echo "-- the release"
(cd build/web && cpack -G ZIP > /dev/null)
ls build/web/zukremap-*-web.zip
