#!/usr/bin/env bash
# Builds hydrix and runs every test: the native suites (release and an
# address/undefined-sanitizer build) and hydrix.dll under Wine. Installs the
# cross compiler and Wine first when they are missing and we are root.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${HYDRIX_JOBS:-$(nproc)}
build=${HYDRIX_BUILD_ROOT:-$root/build}

# Runs a build step quietly; shows its output only when it fails.
quiet() {
    local log
    log=$(mktemp)
    if ! "$@" >"$log" 2>&1; then
        cat "$log"
        rm -f "$log"
        echo "failed: $*" >&2
        exit 1
    fi
    rm -f "$log"
}

# --- what the tests need --------------------------------------------------
missing=()
command -v i686-w64-mingw32-g++ >/dev/null || missing+=(g++-mingw-w64-i686)
command -v x86_64-w64-mingw32-g++ >/dev/null || missing+=(g++-mingw-w64-x86-64)
command -v wine >/dev/null || missing+=(wine)
dpkg -s wine32:i386 >/dev/null 2>&1 || missing+=(wine32:i386)
dpkg -s wine64 >/dev/null 2>&1 || missing+=(wine64)
command -v cmake >/dev/null || missing+=(cmake)
[ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
command -v clang++-14 >/dev/null || missing+=(clang-14)
command -v clang-format-14 >/dev/null || missing+=(clang-format-14)
# The Windows zip's import libraries and the hosts linked through them.
command -v llvm-dlltool-14 >/dev/null || missing+=(llvm-14)
command -v lld-link-14 >/dev/null || missing+=(lld-14)
dpkg -s libclang-rt-14-dev >/dev/null 2>&1 || missing+=(libclang-rt-14-dev)
[ -f /usr/include/CLI/CLI.hpp ] || missing+=(libcli11-dev)
command -v help2man >/dev/null || missing+=(help2man)
command -v man >/dev/null || missing+=(man-db)
command -v gfortran >/dev/null || missing+=(gfortran)
command -v pkg-config >/dev/null || missing+=(pkg-config)
command -v dpkg-shlibdeps >/dev/null || missing+=(dpkg-dev)
command -v valgrind >/dev/null || missing+=(valgrind)
dpkg -s python3-matplotlib >/dev/null 2>&1 || missing+=(python3-matplotlib)
dpkg -s python3-mpmath >/dev/null 2>&1 || missing+=(python3-mpmath)
dpkg -s python3-numpy >/dev/null 2>&1 || missing+=(python3-numpy)
# The reference values of the deviation page (docs/deviation.md).
dpkg -s python3-iapws >/dev/null 2>&1 || missing+=(python3-iapws)
# The Python package: the offline pip install into a virtual environment,
# the Dask cluster, Series in and out (pandas).
for pkg in python3-dask python3-distributed python3-pandas python3-venv python3-setuptools \
    python3-pip python3-wheel; do
    dpkg -s "$pkg" >/dev/null 2>&1 || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -eq 0 ]; then
        echo "installing: ${missing[*]}"
        dpkg --add-architecture i386
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
    else
        echo "missing packages: ${missing[*]}" >&2
        echo "as root: dpkg --add-architecture i386 && apt-get update && apt-get install ${missing[*]}" >&2
        exit 1
    fi
fi

# --- formatting: every C and C++ file as clang-format-14 writes it under
# .clang-format (bash scripts/check_format.sh --fix rewrites them) ----------
bash "$root/scripts/check_format.sh" ||
    { echo "failed: formatting (bash scripts/check_format.sh --fix)" >&2; exit 1; }

# --- hydrix.dll for 32-bit Windows, and its test host ----------------------
quiet cmake -S "$root" -B "$build/win32" --toolchain "$root/cmake/toolchains/i686-w64-mingw32.cmake" \
    -DHYDRIX_WERROR=ON
quiet cmake --build "$build/win32" -j "$jobs"

# --- hydrix.dll and hydrix.exe for 64-bit Windows, and their test hosts ---
quiet cmake -S "$root" -B "$build/win64" --toolchain "$root/cmake/toolchains/x86_64-w64-mingw32.cmake" \
    -DHYDRIX_WERROR=ON
quiet cmake --build "$build/win64" -j "$jobs"

# --- sanitizer build of the native suites ----------------------------------
quiet cmake -S "$root" -B "$build/sanitize" -DCMAKE_BUILD_TYPE=Debug -DHYDRIX_WERROR=ON \
    -DHYDRIX_SANITIZE=address,undefined
quiet cmake --build "$build/sanitize" -j "$jobs"
(cd "$build/sanitize" && ctest -j "$jobs" --output-on-failure -E '^wine_')

# --- reliability: a short seeded fuzz of every procedure, and the threads
# test under ThreadSanitizer -------------------------------------------------
quiet bash scripts/fuzz.sh --short
quiet cmake -S "$root" -B "$build/tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHYDRIX_WERROR=ON \
    -DHYDRIX_SANITIZE=thread
quiet cmake --build "$build/tsan" --target concurrency_test -j "$jobs"
quiet env TSAN_OPTIONS=halt_on_error=1 "$build/tsan/tests/reliability/concurrency_test"

# --- release build: native suites, ABI checks and the DLL under Wine -------
quiet cmake -S "$root" -B "$build/native" -DHYDRIX_WERROR=ON -DHYDRIX_WIN32_DIR="$build/win32" \
    -DHYDRIX_WIN64_DIR="$build/win64"
quiet cmake --build "$build/native" -j "$jobs"

# --- the static libhydrix.a: the installed-package consumer against it ----
quiet cmake -S "$root" -B "$build/static" -DHYDRIX_WERROR=ON -DBUILD_SHARED_LIBS=OFF
quiet cmake --build "$build/static" -j "$jobs" --target hydrix hydrix_cli hydrix_fortran
(cd "$build/static" && quiet ctest --output-on-failure -R '^install_consumer$')

# --- packages: the Debian package (installed, used and removed again when
# root and no hydrix package is installed) and the source tarball ----------
quiet cmake -S "$root" -B "$build/deb" -DHYDRIX_WERROR=ON -DHYDRIX_BUILD_TESTS=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr
quiet cmake --build "$build/deb" -j "$jobs"
(cd "$build/deb" && quiet cpack -G DEB && quiet cpack --config CPackSourceConfig.cmake)
bash tests/consumer/deb_test.sh "$build/deb"
bash tests/consumer/source_test.sh "$build/deb" "$root"

cd "$build/native"
ctest -j "$jobs" --output-on-failure

# --- accuracy: every output against the exact value of its equations, on a
# small grid (the dense one: bash scripts/accuracy.sh) ------------------------
/usr/bin/python3 "$root/tests/accuracy/accuracy.py" --quick --library "$build/native/src/boundary/libhydrix.so" \
    --check "$root/tests/accuracy/baseline.txt" >"$build/native/accuracy_quick.txt" ||
    { cat "$build/native/accuracy_quick.txt"; echo "failed: accuracy against the baseline" >&2; exit 1; }
