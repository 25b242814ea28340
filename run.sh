#!/usr/bin/env bash
# Sets up what is missing, builds, and starts trazel from the program home (build/home).
# Arguments are passed to trazel.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
./scripts/build.sh
exec build/home/trazel "$@"
