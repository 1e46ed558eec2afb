#!/usr/bin/env bash
# Sets up this machine, builds the release configuration and runs the program.
# Extra arguments go to the program.
set -euo pipefail
source "$(dirname "$0")/env.sh"
cd "$root"
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
if [ $# -eq 0 ]; then
  set -- examples/news-day.txt
fi
exec build/release/bin/chronel-check "$@"
