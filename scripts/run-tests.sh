#!/usr/bin/env bash
# Builds everything and runs the whole test suite: the unit, torture and
# window tests once more under AddressSanitizer and UndefinedBehaviorSanitizer
# (a window closed mid-gesture or mid-fade must touch nothing freed), the unit
# and torture tests once under ThreadSanitizer, then every test of the normal
# build (display tests under Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-dependencies.sh

jobs=$(nproc)
build=${HEXALON_TEST_BUILD_DIR:-build-tests}
sanitize_build=${HEXALON_SANITIZE_BUILD_DIR:-build-sanitize}
thread_sanitize_build=${HEXALON_THREAD_SANITIZE_BUILD_DIR:-build-tsan}
sanitized_suites=(EngineTests PresetTests EditorTests)
thread_sanitized_suites=(EngineTests PresetTests)

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --parallel "$jobs"

cmake -S . -B "$sanitize_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DHEXALON_SANITIZE=ON -DHEXALON_BUILD_BENCHMARKS=OFF
cmake --build "$sanitize_build" --parallel "$jobs" --target "${sanitized_suites[@]}"

cmake -S . -B "$thread_sanitize_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DHEXALON_SANITIZE_THREAD=ON -DHEXALON_BUILD_BENCHMARKS=OFF
cmake --build "$thread_sanitize_build" --parallel "$jobs" --target "${thread_sanitized_suites[@]}"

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

# Host saves against preset loads, audio against automation and state swaps.
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
for suite in "${thread_sanitized_suites[@]}"; do
    echo "== $suite with ThreadSanitizer"
    xvfb-run -a "$thread_sanitize_build/tests/$suite" --gtest_brief=1
done
unset TSAN_OPTIONS

xvfb-run -a -s "-screen 0 1600x1200x24" \
    ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 900
