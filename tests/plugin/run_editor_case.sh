#!/usr/bin/env bash
# Runs hosted editor cases (those the test filter names); a crash (death by a
# signal) is repeated once and reported, a failed expectation is not.
set -u
host="$1"
filter="$2"

for attempt in 1 2; do
    HEXALON_RUN_EDITOR_CASE=1 "$host" --gtest_filter="$filter"
    status=$?
    [ "$status" -eq 0 ] && exit 0
    [ "$status" -lt 128 ] && exit "$status"
    echo "Editor case died with signal $((status - 128)) (attempt $attempt)" >&2
done
exit 1
