#!/usr/bin/env bash
# Fails when a C or C++ file of the tree is not what clang-format-14 writes
# for it under .clang-format, and names each such file with its first
# differences. --fix rewrites them instead. The generated tables are written
# in that format by their generators, so every file is checked.
set -euo pipefail
cd "$(dirname "$0")/.."
format=${CLANG_FORMAT:-clang-format-14}
if [ -d .git ] || git rev-parse --git-dir >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files -- '*.c' '*.cpp' '*.h' '*.hpp')
else
    mapfile -t files < <(find . -path ./build -prune -o -type f \( -name '*.c' -o -name '*.cpp' \
        -o -name '*.h' -o -name '*.hpp' \) -print | sort)
fi
if [ "${1:-}" = --fix ]; then
    "$format" -i "${files[@]}"
    exit 0
fi
bad=0
for f in "${files[@]}"; do
    if ! "$format" "$f" | cmp -s - "$f"; then
        echo "not formatted: $f (bash scripts/check_format.sh --fix)"
        "$format" "$f" | diff -u "$f" - | sed -n '3,12p' || true
        bad=1
    fi
done
exit $bad
