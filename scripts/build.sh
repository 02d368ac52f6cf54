#!/usr/bin/env bash
# Configures and builds into build/ (or $BUILD_DIR): everything, or only
# the targets named in $BUILD_TARGETS (for example "corliss_app", the
# editor without its tests).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE" "$@" >/dev/null
if [ -n "${BUILD_TARGETS:-}" ]; then
  # shellcheck disable=SC2086
  cmake --build "$BUILD_DIR" --target ${BUILD_TARGETS}
else
  cmake --build "$BUILD_DIR"
fi
