#!/usr/bin/env bash
# Sets up this machine, builds the debug configuration (warnings are errors) and runs every test.
set -euo pipefail
source "$(dirname "$0")/env.sh"
cd "$root"
bash scripts/setup.sh
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$jobs"
ctest --preset debug -j "$jobs"
