#!/usr/bin/env bash
# Builds the Linux library in Release and measures every output against the
# exact value of its equations on the dense grids (about 150 000 states, a
# minute on six cores; Debian: python3-mpmath, python3-numpy). Fails when an
# output's worst error or 99.9th percentile exceeds tests/accuracy/baseline.txt
# at all, or an array element lies more than 1 ulp from its scalar call.
# --update records this run's figures as the baseline instead (and rewrites
# the table of docs/dev/accuracy.md from them); --quick takes
# the small grids of the test command.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${HYDRIX_BUILD_ROOT:-$root/build}/accuracy
mode=(--check "$root/tests/accuracy/baseline.txt")
quick=()
for a in "$@"; do
    case $a in
    --update) mode=(--write "$root/tests/accuracy/baseline.txt") ;;
    --quick) quick=(--quick) ;;
    *) echo "unknown argument: $a" >&2; exit 2 ;;
    esac
done
log=$(mktemp)
if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DHYDRIX_BUILD_TESTS=OFF &&
       cmake --build "$build" --target hydrix -j "${HYDRIX_JOBS:-6}"; } >"$log" 2>&1; then
    cat "$log"
    rm -f "$log"
    exit 1
fi
rm -f "$log"
/usr/bin/python3 "$root/tests/accuracy/accuracy.py" --library "$build/src/boundary/libhydrix.so" \
    --jobs "${HYDRIX_JOBS:-6}" "${quick[@]}" "${mode[@]}"
# A new baseline rewrites the table of docs/dev/accuracy.md beside its why column.
if [ "${mode[0]}" = --write ]; then
    /usr/bin/python3 "$root/tests/accuracy/accuracy.py" --doc "$root/docs/dev/accuracy.md"
fi
