#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test headless through CTest.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
./scripts/build.sh
export QT_QPA_PLATFORM=offscreen
(cd build && ctest --output-on-failure --timeout 300 -j "$(nproc)" "$@")
# A short fuzz run of every reader and of the simulator, under the sanitizers, when clang
# with libFuzzer is there (a few seconds per target, with a fixed seed so that a run can be
# repeated).
if [ $# -eq 0 ] && fuzz/run.sh --check; then
  FUZZ_SEED=1 fuzz/run.sh 3
fi
