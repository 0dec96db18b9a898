#!/usr/bin/env bash
# The full check of the library's correctly rounded exp, log, 10^x and fixed
# powers against mpmath: 10^7 random arguments per function and range
# (tests/rounding/check_rounding.py; the test command takes 20 000 of each).
# Builds the driver in Release first. About 40 minutes on 6 cores.
#
#   bash scripts/rounding_full.sh [--count N] [--jobs J] [--only NAME]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${HYDRIX_BUILD_ROOT:-$root/build}/rounding
count=10000000
jobs=${HYDRIX_JOBS:-6}
extra=()
while [ $# -gt 0 ]; do
    case $1 in
    --count) count=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --only) extra+=(--only "$2"); shift 2 ;;
    *) echo "usage: $0 [--count N] [--jobs J] [--only NAME]" >&2; exit 2 ;;
    esac
done
log=$(mktemp)
if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release &&
       cmake --build "$build" --target rounding_driver -j "$jobs"; } >"$log" 2>&1; then
    cat "$log"
    rm -f "$log"
    exit 1
fi
rm -f "$log"
exec /usr/bin/python3 "$root/tests/rounding/check_rounding.py" "$build/src/numeric/rounding_driver" \
    --count "$count" --jobs "$jobs" --seed 1 "${extra[@]}"
