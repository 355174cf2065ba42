#!/usr/bin/env bash
# Installs the packages, builds the library in release mode and runs the demo, which writes its
# images into the folder given (default: zylcc-demo-out).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/packages.sh
cmake --preset release -DZYLCC_BUILD_TESTS=OFF -DZYLCC_BUILD_BENCH=OFF >/dev/null
cmake --build --preset release --target zylcc_demo
./build/release/examples/zylcc_demo "${1:-zylcc-demo-out}"
