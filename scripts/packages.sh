#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing zylcc needs (skips what is there).
# Usage: scripts/packages.sh [extra packages...]
set -euo pipefail
packages=(cmake ninja-build g++ binutils pkg-config libhwy-dev libgtest-dev libbenchmark-dev clang
  libclang-rt-14-dev "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
