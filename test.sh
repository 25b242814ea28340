#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test headless through CTest.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
./scripts/build.sh
export QT_QPA_PLATFORM=offscreen
cd build
ctest --output-on-failure --timeout 300 -j "$(nproc)" "$@"
