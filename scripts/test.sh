#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: the core's tests once
# more under AddressSanitizer and UndefinedBehaviorSanitizer, the fuzz
# targets of the readers for a fixed number of runs (clang), then the whole
# suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)

bash scripts/build.sh

if [ "${CORLISS_QUICK:-0}" != 1 ]; then
  BUILD_DIR=build-asan BUILD_TYPE=Debug bash scripts/build.sh -DCORLISS_SANITIZE=ON -DCORLISS_BUILD_BENCH=OFF
  (cd build-asan && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --output-on-failure -j"$jobs" -L 'params|memapi|library|remote' --no-tests=ignore)

  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCORLISS_FUZZ=ON >/dev/null
  cmake --build build-fuzz --target corliss_fuzzers corliss_data
  (cd build-fuzz && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j"$jobs" -L fuzz --no-tests=ignore)
fi

cd "${BUILD_DIR:-build}"
# A virtual display for the few tests that want a real X server.
exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j"$jobs" "$@"
