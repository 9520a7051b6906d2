#!/usr/bin/env bash
# Builds everything and runs the whole test suite: the unit, torture and
# window tests once more under AddressSanitizer and UndefinedBehaviorSanitizer
# (a window closed mid-gesture or mid-fade must touch nothing freed), then every
# test of the normal build (display tests under Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-dependencies.sh

jobs=$(nproc)
build=${HEXALON_TEST_BUILD_DIR:-build-tests}
sanitize_build=${HEXALON_SANITIZE_BUILD_DIR:-build-sanitize}
sanitized_suites=(EngineTests PresetTests EditorTests)

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --parallel "$jobs"

cmake -S . -B "$sanitize_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DHEXALON_SANITIZE=ON -DHEXALON_BUILD_BENCHMARKS=OFF
cmake --build "$sanitize_build" --parallel "$jobs" --target "${sanitized_suites[@]}"

# Tests never see the real home folder.
export HOME="$(mktemp -d)"
trap 'rm -rf "$HOME"' EXIT

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for suite in "${sanitized_suites[@]}"; do
    echo "== $suite with sanitizers"
    xvfb-run -a -s "-screen 0 1600x1200x24" "$sanitize_build/tests/$suite" --gtest_brief=1
done
unset ASAN_OPTIONS UBSAN_OPTIONS

xvfb-run -a -s "-screen 0 1600x1200x24" \
    ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 900
