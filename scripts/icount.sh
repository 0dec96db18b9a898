#!/usr/bin/env bash
# Instruction-count regression check: counts with callgrind the instructions
# each export executes per call (inside the export and everything it calls,
# libm included) over the fixed state sets of the benchmark suite, and compares
# them with the committed table bench/icount/counts.txt. Fails when a count has
# grown by more than 10 %. Instruction counts do not depend on the clock or the
# load of the machine, only on the code, the compiler, its flags and the C
# library, and on the processor features that choose the library's paths
# (fused quick paths, AVX2 or AVX-512 arrays), so the table names the
# configuration and features it was taken with; on others the check is
# skipped (exit 77).
#
#   bash scripts/icount.sh             build (Release) and check
#   bash scripts/icount.sh --update    build, count and rewrite the table
#   bash scripts/icount.sh --driver PATH [--update]
#                                      use an already built hydrix_icount
#   --table PATH                       compare with (or write) another table
set -euo pipefail
root=$(realpath "$(dirname "$0")/..")
table=$root/bench/icount/counts.txt
growth_limit=1.10

driver=""
update=0
while [ $# -gt 0 ]; do
    case $1 in
        --driver) driver=$(realpath "$2"); shift 2 ;;
        --update) update=1; shift ;;
        --table) table=$(realpath "$2"); shift 2 ;;
        *) echo "usage: $0 [--driver PATH] [--table PATH] [--update]" >&2; exit 2 ;;
    esac
done

cd "$root"
command -v valgrind >/dev/null || { echo "valgrind not found" >&2; exit 1; }

if [ -z "$driver" ]; then
    build=${HYDRIX_BUILD_ROOT:-$root/build}/icount
    log=$(mktemp)
    if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DHYDRIX_BUILD_TESTS=OFF &&
           cmake --build "$build" --target hydrix_icount -j "${HYDRIX_JOBS:-$(nproc)}"; } >"$log" 2>&1; then
        cat "$log"
        rm -f "$log"
        exit 1
    fi
    rm -f "$log"
    driver=$build/bench/hydrix_icount
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Collection is on only inside the exports; the driver dumps once per case.
exports=(saprh2o sateh2o surftenh2o dylqh2o complqh2o enlqh2o vdilqh2o vkilqh2o
         dyvph2o compvph2o envph2o vdivph2o vkivph2o saprbrinehaas1976 dylqbrinehaas1970
         hydrix_liquid_state hydrix_steam_state hydrix_liquid_state_array hydrix_steam_state_array
         hydrix_procedure_array hydrix_saturation_temperature hydrix_saturated_at_pressure
         hydrix_state_at_ph)
toggles=()
for name in "${exports[@]}"; do
    toggles+=(--toggle-collect="$name")
done
if ! LD_BIND_NOW=1 valgrind --tool=callgrind --collect-atstart=no "${toggles[@]}" \
        --callgrind-out-file="$work/cg.out" "$driver" >"$work/driver.out" 2>"$work/valgrind.err"; then
    cat "$work/valgrind.err" "$work/driver.out" >&2
    echo "the driver failed under callgrind" >&2
    exit 1
fi

# Per case: instructions of its dump over the calls the driver made.
config=$(sed -n 's/^config //p' "$work/driver.out")
libc=$(sed -n 's/^libc //p' "$work/driver.out")
cpu=$(sed -n 's/^cpu//p' "$work/driver.out")
: >"$work/measured"
for dump in "$work"/cg.out.*; do
    id=$(sed -n 's/^desc: Trigger: Client Request: //p' "$dump")
    ir=$(sed -n 's/^summary: //p' "$dump")
    calls=$(awk -v id="$id" '$1 == "case" && $2 == id { print $3 }' "$work/driver.out")
    [ -n "$id" ] && [ -n "$calls" ] || continue
    awk -v id="$id" -v ir="$ir" -v n="$calls" 'BEGIN { printf "%s %.1f\n", id, ir / n }' \
        >>"$work/measured"
done
# In the driver's order (the order of the budget table).
awk '$1 == "case" { print $2 }' "$work/driver.out" | while read -r id; do
    awk -v id="$id" '$1 == id' "$work/measured"
done >"$work/ordered"

if [ "$update" -eq 1 ]; then
    {
        echo "# Instructions per call of each export: callgrind, collecting inside the"
        echo "# export and its callees only (libm included), over 4 sweeps of the state"
        echo "# sets of bench/harness.h. Written by: bash scripts/icount.sh --update"
        echo "# The check fails when a count grows by more than 10 %."
        echo "config $config"
        echo "libc $libc"
        echo "cpu$cpu"
        cat "$work/ordered"
    } >"$table"
    echo "wrote $table"
    cat "$work/ordered"
    exit 0
fi

[ -f "$table" ] || { echo "no table $table: run $0 --update" >&2; exit 1; }
table_config=$(sed -n 's/^config //p' "$table")
table_libc=$(sed -n 's/^libc //p' "$table")
table_cpu=$(sed -n 's/^cpu//p' "$table")
if [ "$config" != "$table_config" ] || [ "$libc" != "$table_libc" ] || [ "$cpu" != "$table_cpu" ]; then
    echo "skipped: the counts were taken with '$table_config', glibc $table_libc, processor" \
         "features '${table_cpu# }';"
    echo "this build is '$config', glibc $libc, features '${cpu# }' (retake them with $0 --update)"
    exit 77
fi

awk -v limit="$growth_limit" '
    FNR == NR { if ($1 !~ /^#/ && $1 != "config" && $1 != "libc" && $1 != "cpu") { want[$1] = $2; order[++n] = $1 } next }
    { got[$1] = $2; if (!($1 in want)) { extra[++m] = $1 } }
    END {
        failed = 0
        printf "%-30s %10s %10s %8s\n", "case", "table", "measured", "change"
        for (i = 1; i <= n; ++i) {
            id = order[i]
            if (!(id in got)) { printf "%-30s %10s %10s  FAIL: not measured\n", id, want[id], "-"; failed++; continue }
            change = got[id] / want[id] - 1
            verdict = got[id] > limit * want[id] ? "  FAIL: grew by more than 10 %" : ""
            if (verdict != "") failed++
            printf "%-30s %10.1f %10.1f %+7.1f%%%s\n", id, want[id], got[id], 100 * change, verdict
        }
        for (j = 1; j <= m; ++j) { printf "%-30s %10s %10.1f  FAIL: not in the table\n", extra[j], "-", got[extra[j]]; failed++ }
        total = n + m
        printf "%d passed, %d failed\n", total - failed, failed
        exit failed > 0 ? 1 : 0
    }' "$table" "$work/ordered"
