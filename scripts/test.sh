#!/usr/bin/env bash
# Installs the packages, then builds and runs the whole test suite: the release build (every
# test, the exhaustive ones included), debug builds under AddressSanitizer and
# UndefinedBehaviorSanitizer with gcc and with clang (the exhaustive tests left out: the guarded
# sweep gives the memory-safety coverage), and an install of the package into a staging tree.
# Prints how long each step took.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/packages.sh
jobs=$(nproc)
report=""
for preset in release debug debug-clang; do
  start=$(date +%s)
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  built=$(date +%s)
  echo "== $preset tests"
  ctest --preset "$preset" -j "$jobs"
  done=$(date +%s)
  report+="$preset: build $((built - start)) s, tests $((done - built)) s"$'\n'
done
start=$(date +%s)
echo "== install check"
scripts/check_install.sh
report+="install check: $(($(date +%s) - start)) s"$'\n'
printf '%s' "$report"
