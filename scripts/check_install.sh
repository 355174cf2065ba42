#!/usr/bin/env bash
# Installs the library as a distribution would (--prefix /usr, multiarch libdir) into a staging
# directory (DESTDIR) and checks the installed package from there: the pkg-config paths point
# into the staged tree, and a C program finds the header and the library both through
# pkg-config and through find_package(zylcc).
#   scripts/check_install.sh [build folder]   (default build/install-check)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/install-check}
stage=$(mktemp -d "${TMPDIR:-/tmp}/zylcc-stage.XXXXXX")
trap 'rm -rf "$stage"' EXIT

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DZYLCC_BUILD_TESTS=OFF -DZYLCC_BUILD_BENCH=OFF -DZYLCC_BUILD_EXAMPLES=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
DESTDIR="$stage" cmake --install "$build" >/dev/null

pc=$(find "$stage" -name zylcc.pc)
[ -n "$pc" ] || { echo "zylcc.pc not installed" >&2; exit 1; }
export PKG_CONFIG_PATH="$(dirname "$pc")"
libdir=$(pkg-config --variable=libdir zylcc)
includedir=$(pkg-config --variable=includedir zylcc)
fail() { echo "install check: $*" >&2; exit 1; }
[ -f "$includedir/zylcc.h" ] || fail "includedir $includedir holds no zylcc.h"
[ -f "$includedir/zylcc/types.h" ] || fail "includedir $includedir holds no zylcc/types.h"
[ -e "$libdir/libzylcc.so" ] || fail "libdir $libdir holds no libzylcc.so"
case "$libdir" in "$stage"/usr/lib/*) ;; *) fail "libdir $libdir is not under the staged /usr/lib" ;; esac
pkg-config --libs --static zylcc | grep -q -- -lhwy || fail "static link flags do not name libhwy"

out="$stage/consumers"
mkdir -p "$out"
# shellcheck disable=SC2046
cc -std=c99 -Wall -Werror tests/install/consumer.c -o "$out/pc-consumer" \
  $(pkg-config --cflags --libs zylcc)
LD_LIBRARY_PATH="$libdir" "$out/pc-consumer" >/dev/null || fail "pkg-config consumer did not run"
cmake -S tests/install -B "$out/cmake" -G Ninja -DCMAKE_PREFIX_PATH="$stage/usr" >/dev/null
cmake --build "$out/cmake" >/dev/null
LD_LIBRARY_PATH="$libdir" "$out/cmake/consumer" >/dev/null || fail "CMake consumer did not run"
echo "install check: /usr layout staged, libdir ${libdir#"$stage"}, pkg-config and CMake consumers run"
