#!/usr/bin/env bash
# Cross-builds the 32-bit Windows DLL (zylcc.dll) with mingw-w64, checks its export table and runs
# its tests under Wine.
#   1. installs what is missing: the i386 architecture, mingw-w64 for i686, Wine with its 32-bit
#      part, CMake, Ninja, the Highway headers, the GoogleTest sources, and clang, lld and llvm
#      for the MSVC-style caller and zylcc.lib;
#   2. configures and builds the `windows` preset (build/windows);
#   3. checks with objdump -p that the DLL exports exactly the built names of
#      src/frame/export_list.inc, each with its ordinal, in byte-wise order of the names;
#   4. runs the test programs through ctest under Wine (each program in several GoogleTest
#      shards), in a fresh prefix under /tmp, and reports how long that took;
#   5. links a caller compiled for the MSVC ABI against zylcc.lib and runs it (a failure to
#      build or run it fails the script).
set -euo pipefail
cd "$(dirname "$0")/.."
export LC_ALL=C

# 1. Packages.
packages=(cmake ninja-build binutils g++-mingw-w64-i686 wine wine32:i386 libhwy-dev googletest clang
  lld llvm)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  dpkg --print-foreign-architectures | grep -qx i386 || $sudo dpkg --add-architecture i386
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
fi

# 2. Build.
echo "== windows build"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)"
dll=build/windows/bin/zylcc.dll

# 3. Export table: "ordinal name" pairs as objdump prints them, against the list.
echo "== windows export table"
expected=$(sed -n 's/^ZYL_BUILT(\([0-9]*\), *\([A-Za-z]*\), *\([A-Za-z0-9_]*\),.*/\1 \2\3/p' \
  src/frame/export_list.inc)
table=$(i686-w64-mingw32-objdump -p "$dll")
base=$(sed -n 's/^Ordinal Base[[:space:]]*\([0-9]*\).*/\1/p' <<<"$table")
# The name table follows "[Ordinal/Name Pointer] Table"; each line is "[index] name", where
# index + base is the ordinal (newer binutils print "[index] +base[ordinal] name").
actual=$(awk -v base="$base" '
  /^\[Ordinal\/Name Pointer\] Table/ { inTable = 1; next }
  inTable && /^[[:space:]]*$/ { exit }
  inTable {
    line = $0
    if (match(line, /\+base\[ *[0-9]+\]/)) {
      ordinal = substr(line, RSTART + 6, RLENGTH - 7) + 0
    } else {
      match(line, /\[ *[0-9]+\]/)
      ordinal = substr(line, RSTART + 1, RLENGTH - 2) + base
    }
    print ordinal, $NF
  }' <<<"$table")
if [ -z "$actual" ]; then
  echo "no export name table in objdump -p output" >&2
  exit 1
fi
if [ "$actual" != "$expected" ]; then
  echo "export table differs from the export list (< list, > DLL):" >&2
  diff <(echo "$expected") <(echo "$actual") >&2 || true
  exit 1
fi
cut -d' ' -f2 <<<"$actual" | sort -c || { echo "export names are not in byte-wise order" >&2; exit 1; }
cut -d' ' -f1 <<<"$actual" | sort -n -c || { echo "ordinals do not rise with the names" >&2; exit 1; }
echo "$(wc -l <<<"$actual") exports by name and ordinal, names in byte-wise order"
imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$table" | tr '\n' ' ')
echo "imports: $imports"

# 4. Tests under Wine, in a prefix of their own (no Mono or Gecko installers).
echo "== windows tests under wine"
WINEPREFIX=$(mktemp -d /tmp/zylcc-wine.XXXXXX)
export WINEPREFIX WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
wineboot --init >/dev/null 2>&1
wineserver -w
start=$(date +%s.%N)
status=0
ctest --preset windows -j "$(nproc)" || status=$?
end=$(date +%s.%N)
awk -v s="$start" -v e="$end" 'BEGIN { printf "Wine test run: %.1f s\n", e - s }'
[ $status -eq 0 ] || exit $status

# 5. The MSVC import library: a caller compiled for the MSVC ABI and linked by lld-link (which
#    checks like MSVC's linker, SafeSEH included) against zylcc.lib, run under Wine.
echo "== MSVC-style caller"
for tool in clang lld-link; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: cannot check zylcc.lib" >&2; exit 1; }
done
obj=build/windows/msvc_caller.obj
clang --target=i686-pc-windows-msvc -ffreestanding -O1 -Iinclude -c tests/windows/msvc_caller.c \
  -o "$obj"
lld-link /nologo /entry:start /subsystem:console /nodefaultlib "$obj" build/windows/zylcc.lib \
  /out:build/windows/bin/msvc_caller.exe
code=0
wine build/windows/bin/msvc_caller.exe || code=$?
if [ $code -ne 42 ]; then
  echo "MSVC-style caller failed (exit code $code)" >&2
  exit 1
fi
echo "MSVC-style caller linked against zylcc.lib and ran"
