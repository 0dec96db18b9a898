#!/usr/bin/env bash
# Compares builds of the benchmark suite on this machine: runs each given
# hydrix_bench binary in turn, round after round, pinned to one core, and
# prints per benchmark row the median (and the least) of the exp-units over
# the rounds, one column per binary. Interleaving the builds keeps them under
# the same clock and load; the median over rounds, not one run, is the
# figure to compare (one run of a build can move by a unit or more with the
# code layout and the machine's state).
#
#   scripts/bench_compare.sh [--rounds N] [--filter REGEX] [--cpu K] BENCH...
#
# BENCH: hydrix_bench binaries, e.g. build/bench/bench/hydrix_bench of two
# checkouts built by scripts/bench.sh (HYDRIX_BUILD_ROOT sets its build root).
set -euo pipefail
rounds=5
filter=.
cpu=$(($(nproc) - 1))
while [ $# -gt 0 ]; do
    case $1 in
    --rounds) rounds=$2; shift 2 ;;
    --filter) filter=$2; shift 2 ;;
    --cpu) cpu=$2; shift 2 ;;
    --) shift; break ;;
    -*) echo "unknown option: $1" >&2; exit 2 ;;
    *) break ;;
    esac
done
if [ $# -eq 0 ]; then
    echo "usage: $0 [--rounds N] [--filter REGEX] [--cpu K] BENCH..." >&2
    exit 2
fi
runs=$(mktemp)
trap 'rm -f "$runs"' EXIT
for _ in $(seq "$rounds"); do
    column=0
    for bench in "$@"; do
        column=$((column + 1))
        # The summary table: | export | flag | ns/call | exp-units | ...
        taskset -c "$cpu" "$bench" --benchmark_min_time=0.1 --benchmark_repetitions=3 \
            "--benchmark_filter=$filter" 2>/dev/null |
            awk -F'|' -v c="$column" '/^\| / && $2 !~ /export/ && $2 !~ /---/ {
                gsub(/^ +| +$/, "", $2); gsub(/ /, "", $3); print c "\t" $2 " " $3 "\t" $5 }' >>"$runs"
    done
done
python3 - "$runs" "$#" <<'PY'
import collections, statistics, sys
runs, n = sys.argv[1], int(sys.argv[2])
d = collections.defaultdict(list)
for line in open(runs):
    c, row, v = line.rstrip("\n").split("\t")
    d[(row, int(c))].append(float(v))
rows = sorted({r for r, _ in d})
print(f"{'row':44}" + "".join(f"{'build ' + str(i + 1) + ' median/least':>24}" for i in range(n)))
for r in rows:
    cells = []
    for i in range(1, n + 1):
        v = d.get((r, i))
        cells.append(f"{statistics.median(v):15.2f} / {min(v):5.2f}" if v else f"{'-':>24}")
    print(f"{r:44}" + "".join(cells))
PY
