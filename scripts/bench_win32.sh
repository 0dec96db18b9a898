#!/usr/bin/env bash
# Builds hydrix.dll (Release, mingw-w64 i686) and times the floating-point
# guard of its exports under Wine: a call of an export's shape with and
# without the guard under the Windows default and Delphi control words, and
# two exports through the DLL, in ns/call and in units of one exp call of the
# same C runtime. Needs g++-mingw-w64-i686 and wine.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${HYDRIX_BUILD_ROOT:-$root/build}/bench-win32

log=$(mktemp)
if ! { cmake -S "$root" -B "$build" --toolchain "$root/cmake/toolchains/i686-w64-mingw32.cmake" \
             -DCMAKE_BUILD_TYPE=Release &&
       cmake --build "$build" --target guard_bench_win32 -j "$(nproc)"; } >"$log" 2>&1; then
    cat "$log"
    rm -f "$log"
    exit 1
fi
rm -f "$log"
exec env WINEDEBUG=-all WINEPREFIX="$build/wineprefix" WINEDLLOVERRIDES="mscoree,mshtml=" \
    wine "$build/bin/guard_bench_win32.exe"
