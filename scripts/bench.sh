#!/usr/bin/env bash
# Builds the Linux library and the benchmark suite in Release at -O2 and runs
# it: every export through its exported symbol, with and without slopes where
# it has a flag, timed against std::exp in alternating chunks. Prints the
# table export, flag, ns/call, exp-units, budget. Extra arguments go to the
# benchmark (e.g. --benchmark_filter=liquid names, --benchmark_repetitions=5).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${HYDRIX_BUILD_ROOT:-$root/build}/bench

log=$(mktemp)
if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
             -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DHYDRIX_BUILD_TESTS=OFF &&
       cmake --build "$build" --target hydrix_bench -j "${HYDRIX_JOBS:-$(nproc)}"; } >"$log" 2>&1; then
    cat "$log"
    rm -f "$log"
    exit 1
fi
rm -f "$log"
exec "$build/bench/hydrix_bench" --benchmark_min_time=0.2 --benchmark_repetitions=3 "$@"
