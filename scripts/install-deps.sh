#!/usr/bin/env bash
# Installs what building, running and testing need on Debian 12.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config python3 git
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-5compat-dev
  libgl1-mesa-dev libxkbcommon-dev libxcb1-dev
  librtmidi-dev libasound2-dev libjack-jackd2-dev jackd2
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth xdotool fonts-liberation2
  # The fuzz build: clang with its runtime libraries (sanitizers and the
  # fuzzer), which clang only recommends, and the symbolizer for the reports.
  clang libclang-rt-14-dev llvm-14
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
# jackd2 asks whether to enable real-time priority; the default is fine.
echo "jackd2 jackd/tweak_rt_limits boolean false" | $SUDO debconf-set-selections 2>/dev/null || true
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
