#!/usr/bin/env bash
# The code's form: every C++ file of the tree as clang-format (.clang-format) writes it, then
# clang-tidy (scripts/run-static-analysis.sh) over a build tree's compile commands. Any
# difference or finding fails; `clang-format -i FILE` mends the first kind.
#   scripts/run-lint.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
tree=${1:-build}
jobs=$(nproc 2>/dev/null || echo 2)

echo "== clang-format"
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if ! printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$jobs" clang-format --dry-run --Werror; then
  echo "clang-format: the files above differ from the format (clang-format -i FILE)" >&2
  exit 1
fi
echo "clang-format: ${#files[@]} files as formatted"

# The generated sources (font tables, the window's icon) are compiled with the rest.
cmake -S . -B "$tree" -DLUMATREL_WERROR=ON >/dev/null
cmake --build "$tree" -j "$jobs" >/dev/null
scripts/run-static-analysis.sh "$tree"
