#!/usr/bin/env bash
# Installs what is needed, builds the editor (the host, the component, the
# core, the add-ons and the data; not the tests) and starts the host.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD_TARGETS=corliss_app bash scripts/build.sh
exec build/bin/corliss_host "$@"
