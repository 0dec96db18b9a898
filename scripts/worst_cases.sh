#!/usr/bin/env bash
# The search for hard cases of rounding to nearest (tests/rounding/worst_cases.cpp):
# builds the search in Release and runs it on the ranges given, 2 threads by
# default (the machine is shared). Each range's time and closest distance go
# to stderr, the arguments found to stdout ("function hexbits log2distance").
#
#   bash scripts/worst_cases.sh [--threads T] exp --binades -54 -20
#   bash scripts/worst_cases.sh log --near-one 20 --delta -40
#   bash scripts/worst_cases.sh --check      # the search against brute force and mpmath
#
# The ranges searched for tests/rounding/hard_cases.py, and their times, are
# in docs/dev/accuracy.md.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${HYDRIX_BUILD_ROOT:-$root/build}/rounding
threads=2
if [ "${1:-}" = "--threads" ]; then
    threads=$2
    shift 2
fi
log=$(mktemp)
if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release &&
       cmake --build "$build" --target worst_cases -j "$threads"; } >"$log" 2>&1; then
    cat "$log"
    rm -f "$log"
    exit 1
fi
rm -f "$log"
tool=$build/tests/worst_cases
if [ "${1:-}" = "--check" ]; then
    "$tool" --selftest
    exec /usr/bin/python3 "$root/tests/rounding/worst_cases_check.py" "$tool"
fi
exec "$tool" "$@" --threads "$threads"
