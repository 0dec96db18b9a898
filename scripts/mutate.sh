#!/usr/bin/env bash
# Mutation check of the formula coefficients: every floating-point constant
# of the formula files changed in its leading digit, by a factor of ten and in
# its last given digit, one at a time; the library rebuilt and the unit tests
# beside the code run for each. Options: -j N workers (default 6), --only
# REGEX (on file:name), --fresh, -v, --list; see tests/mutation/mutate.py.
# Results and the report land in build/mutate/. Exit status 1 when a
# leading-digit or factor-of-ten mutant survives.
set -euo pipefail
cd "$(dirname "$0")/.."
for tool in cmake ninja g++; do
    command -v "$tool" >/dev/null || { echo "mutate.sh needs $tool" >&2; exit 1; }
done
[ -f /usr/include/gtest/gtest.h ] || { echo "mutate.sh needs libgtest-dev" >&2; exit 1; }
exec python3 tests/mutation/mutate.py "$@"
