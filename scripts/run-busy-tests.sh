#!/usr/bin/env bash
# Runs tests while every core is kept busy, as on a shared build machine, to
# show that no test hangs on how fast the machine is. One busy loop per core
# runs for the length of the run and is stopped on exit.
#
#   bash scripts/run-busy-tests.sh [runs] [-- test command ...]
#
# Without a command: the window, undo history, preset bar and preset browser
# tests of EditorTests and PresetTests (build-tests), and PresetTests under
# ThreadSanitizer (build-tsan), each under Xvfb, the whole set `runs` times
# (default 1). With a command after `--`, that command instead, e.g.
#   bash scripts/run-busy-tests.sh 3 -- build-tests/tests/EditorTests --gtest_filter='Window*'
# The build trees come from scripts/run-tests.sh (or the same cmake builds).
# Not part of run-tests.sh or CI: it occupies the whole machine.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=1
if [[ $# -gt 0 && $1 != "--" ]]; then
    runs=$1
    shift
fi
if [[ $# -gt 0 && $1 == "--" ]]; then
    shift
fi

build=${HEXALON_TEST_BUILD_DIR:-build-tests}
thread_sanitize_build=${HEXALON_THREAD_SANITIZE_BUILD_DIR:-build-tsan}

commands=()
if [[ $# -gt 0 ]]; then
    commands+=("$(printf '%q ' "$@")")
else
    commands+=("$build/tests/EditorTests --gtest_brief=1 --gtest_filter='Window*:History*:PresetBar*:PresetBrowser*'")
    commands+=("$build/tests/PresetTests --gtest_brief=1 --gtest_filter='PresetBrowser*'")
    commands+=("env TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 $thread_sanitize_build/tests/PresetTests --gtest_brief=1")

    for suite in "$build/tests/EditorTests" "$build/tests/PresetTests" "$thread_sanitize_build/tests/PresetTests"; do
        if [[ ! -x $suite ]]; then
            echo "missing $suite: build the test trees first (scripts/run-tests.sh)" >&2
            exit 1
        fi
    done
fi

# Tests never see the real home folder.
export HOME="$(mktemp -d)"

busy=()
stop() {
    if [[ ${#busy[@]} -gt 0 ]]; then
        kill "${busy[@]}" 2>/dev/null || true
        wait "${busy[@]}" 2>/dev/null || true
    fi
    rm -rf "$HOME"
}
trap stop EXIT

for _ in $(seq "$(nproc)"); do
    (while :; do :; done) &
    busy+=("$!")
done
echo "== ${#busy[@]} busy loops running"

failed=0
for run in $(seq "$runs"); do
    for command in "${commands[@]}"; do
        echo "== run $run of $runs: $command"
        if ! eval "xvfb-run -a -s '-screen 0 1600x1200x24' $command"; then
            echo "== FAILED: $command"
            failed=1
        fi
    done
done

exit "$failed"
