#!/usr/bin/env bash
# Fuzzes every exported procedure with libFuzzer (clang, address and
# undefined-behaviour sanitizers; tests/reliability/fuzz_exports.cpp), starting
# from the corpus in tests/reliability/corpus, and the command line's option
# parser and CSV reader (tools/fuzz_cli.cpp, which also holds every error to
# one line without control characters), from tools/fuzz_corpus.
#   bash scripts/fuzz.sh [SECONDS]           all procedures for SECONDS (60);
#                                            what adds coverage joins the corpus
#   bash scripts/fuzz.sh --short [SECONDS]   each procedure in turn, seeded, at
#                                            most SECONDS (3) each, and the
#                                            command line as long; the corpus
#                                            stays as it is (the test command)
# A fault prints the fuzzer's report and leaves the input in the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${HYDRIX_FUZZ_BUILD:-${HYDRIX_BUILD_ROOT:-$root/build}/fuzz}
corpus=$root/tests/reliability/corpus
short=0
if [ "${1:-}" = "--short" ]; then
    short=1
    shift
fi
seconds=${1:-$([ $short = 1 ] && echo 3 || echo 60)}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
found=$work/found # what the fuzzer finds, before it joins the corpus
mkdir "$found"
if ! { cmake -S "$root" -B "$build" -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHYDRIX_WERROR=ON -DHYDRIX_SANITIZE=address,undefined \
        -DHYDRIX_FUZZ=ON && cmake --build "$build" --target fuzz_exports fuzz_cli -j "$(nproc)"; } \
        >"$work/build.log" 2>&1; then
    cat "$work/build.log"
    echo "fuzz: the harness did not build" >&2
    exit 1
fi
fuzzer=$build/tests/reliability/fuzz_exports
cli_fuzzer=$build/tools/fuzz_cli
cli_corpus=$root/tools/fuzz_corpus
cli_opts=(-dict="$root/tools/fuzz_cli.dict" -max_len=4096 -rss_limit_mb=1024 -artifact_prefix="$build/cli-")
export ASAN_OPTIONS=quarantine_size_mb=16:malloc_context_size=8
export UBSAN_OPTIONS=print_stacktrace=1
dict=$root/tests/reliability/fuzz.dict
opts=(-dict="$dict" -max_len=58 -artifact_prefix="$build/")

if [ $short = 1 ]; then
    # The command line beside the procedures, seeded, its finds thrown away.
    mkdir "$work/cli"
    "$cli_fuzzer" -seed=1 -runs=200000 -max_total_time="$seconds" "${cli_opts[@]}" \
        "$work/cli" "$cli_corpus" >"$work/cli.log" 2>&1 &
    cli_pid=$!
    # One seeded run per procedure, as many at once as there are cores.
    export fuzzer work seconds dict build corpus
    trap 'kill "$cli_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
    HYDRIX_FUZZ_LIST=1 "$fuzzer" | nl -v1 -w1 -s' ' | xargs -P "$(nproc)" -L1 sh -c '
        seed=$1 name=$2
        mkdir -p "$work/$name"
        if ! HYDRIX_FUZZ_EXPORT=$name "$fuzzer" -seed="$seed" -runs=200000 \
                -max_total_time="$seconds" -dict="$dict" -max_len=58 \
                -artifact_prefix="$build/" "$work/$name" "$corpus" >"$work/$name.log" 2>&1; then
            tail -n 40 "$work/$name.log"
            echo "fuzz: fault in $name" >&2
            exit 255
        fi
        echo "fuzz: $name, $(grep -o "Done [0-9]* runs" "$work/$name.log")"
    ' sh
    if ! wait "$cli_pid"; then
        tail -n 40 "$work/cli.log"
        echo "fuzz: fault in the command line" >&2
        exit 1
    fi
    echo "fuzz: command line, $(grep -o "Done [0-9]* runs" "$work/cli.log")"
else
    "$fuzzer" -max_total_time="$seconds" -print_final_stats=1 "${opts[@]}" "$found" "$corpus"
    "$fuzzer" -merge=1 "${opts[@]}" "$corpus" "$found" 2>&1 | grep -E "MERGE-OUTER: [0-9]+ new" || true
    mkdir "$work/cli"
    "$cli_fuzzer" -max_total_time="$seconds" -print_final_stats=1 "${cli_opts[@]}" "$work/cli" "$cli_corpus"
    "$cli_fuzzer" -merge=1 "${cli_opts[@]}" "$cli_corpus" "$work/cli" 2>&1 | grep -E "MERGE-OUTER: [0-9]+ new" || true
fi
