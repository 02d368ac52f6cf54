#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: the core's tests once
# more under AddressSanitizer and UndefinedBehaviorSanitizer, the threaded
# parts (core, server, transport, simulator, application server) and the
# windows under ThreadSanitizer, failing on any report, the fuzz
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

  # JACK's tests run against a real-time server whose cycle the sanitizer's
  # slowdown misses; the virtual ports carry the same threads here.
  BUILD_DIR=build-tsan BUILD_TYPE=RelWithDebInfo BUILD_TARGETS="corliss_tsan_tests corliss_data" \
    bash scripts/build.sh -DCORLISS_TSAN=ON -DCORLISS_BUILD_BENCH=OFF
  (cd build-tsan && ctest --output-on-failure -j"$jobs" -L 'params|memapi|library|remote|server|transport|simulator|appsupport' \
    -E 'Jack\.' --no-tests=error)
  # The windows (add-ons, controls, graphs, the host, the session) under the
  # X display they want, the host's JACK tests left out as above. The two
  # that drag with the window system's own mouse through a whole session
  # (the session and the library in the host) run on their own afterwards:
  # beside the others, the slowdown lets their drags miss the next popup.
  (cd build-tsan && xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j"$jobs" \
    -L 'addons|widgets|graphs|host|e2e' \
    -E 'Jack\.|^test_e2e_session$|^test_voicelibrary_host$' \
    --no-tests=error)
  (cd build-tsan && xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j1 \
    -R '^test_e2e_session$|^test_voicelibrary_host$' --no-tests=error)

  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCORLISS_FUZZ=ON >/dev/null
  cmake --build build-fuzz --target corliss_fuzzers corliss_data
  (cd build-fuzz && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j"$jobs" -L fuzz --no-tests=ignore)
fi

cd "${BUILD_DIR:-build}"
# A virtual display for the few tests that want a real X server.
exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j"$jobs" "$@"
