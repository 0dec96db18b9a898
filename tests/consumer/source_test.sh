#!/usr/bin/env bash
# The source tarball of BUILD (`cpack --config CPackSourceConfig.cmake`):
# every file that git tracks is in it under one top folder, and nothing of a
# build folder, of version control or of a cache; and the tarball builds.
#   bash tests/consumer/source_test.sh BUILD SOURCE
set -euo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
tarball=$(ls "$build"/hydrix-*-source.tar.gz)
top=$(basename "$tarball" .tar.gz)

mapfile -t entries < <(tar -tzf "$tarball" | grep -v '/$')
listed=$(printf '%s\n' "${entries[@]}" | sed "s|^$top/||" | sort)
if printf '%s\n' "${entries[@]}" | grep -v "^$top/" | head -1 | grep -q .; then
    echo "entries outside $top/" >&2
    exit 1
fi
bad=$(printf '%s\n' "$listed" | grep -E '(^|/)(build[^/]*|out|\.git|__pycache__)(/|$)|\.pyc$' || true)
if [ -n "$bad" ]; then
    echo "build, version-control or cache files in the tarball:" >&2
    echo "$bad" | head -20 >&2
    exit 1
fi
if git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    missing=$(comm -23 <(git -C "$src" ls-files | sort) <(echo "$listed"))
    if [ -n "$missing" ]; then
        echo "tracked files missing from the tarball:" >&2
        echo "$missing" | head -20 >&2
        exit 1
    fi
fi
# What a user of the tarball does first: configure and build the library.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tar -xzf "$tarball" -C "$work"
cmake -S "$work/$top" -B "$work/build" -DHYDRIX_BUILD_TESTS=OFF >/dev/null
cmake --build "$work/build" -j "$(nproc)" --target hydrix >/dev/null
echo "source tarball: ${#entries[@]} files, builds"
