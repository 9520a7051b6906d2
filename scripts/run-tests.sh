#!/usr/bin/env bash
# Builds everything and runs the whole test suite (display tests under Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-dependencies.sh

jobs=$(nproc)
build=${HEXALON_TEST_BUILD_DIR:-build-tests}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --parallel "$jobs"

# Tests never see the real home folder.
export HOME="$(mktemp -d)"
trap 'rm -rf "$HOME"' EXIT

xvfb-run -a -s "-screen 0 1600x1200x24" \
    ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 900
