#!/usr/bin/env bash
# clang-tidy over the program, its platform layer and its tools (not the tests), with the
# compile commands of a build tree (default build-asan); any finding fails.
#   scripts/run-static-analysis.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
tree=${1:-build-asan}
jobs=${LUMATREL_JOBS:-$(nproc 2>/dev/null || echo 2)}

# Checks left out, and why:
#   bugprone-easily-swappable-parameters   the graphics calls take (x1, y1, x2, y2) as the
#                                          program's own interface does
#   bugprone-narrowing-conversions         the program's integers are 16-bit by design, and its
#                                          arithmetic on them (Drift += 3) stays in range: the
#                                          state invariants say so and the fuzzer checks them
#   bugprone-implicit-widening-of-multiplication-result, bugprone-misplaced-widening-cast
#                                          products and differences of screen coordinates
#                                          (at most 640 x 480) cannot overflow an int
#   cert-err33-c                           unchecked results of fprintf/fclose/sigaction where a
#                                          failure has nowhere to be reported
#   cert-err52-cpp                         libpng reports errors only through setjmp
#   cert-dcl50-cpp                         the ops log's printf-style function, whose format the
#                                          compiler checks
#   cert-err58-cpp                         constant tables built at start-up
checks=(
  -* bugprone-* clang-analyzer-* performance-* portability-* cert-*
  -bugprone-easily-swappable-parameters -bugprone-narrowing-conversions
  -bugprone-implicit-widening-of-multiplication-result -bugprone-misplaced-widening-cast
  -cert-err33-c -cert-err52-cpp -cert-dcl50-cpp -cert-err58-cpp
)
sources="^$PWD/(app|controls|display|entry|platform|tools)/"

echo "== static analysis (clang-tidy)"
[ -f "$tree/compile_commands.json" ] || cmake -S . -B "$tree" >/dev/null
config="{Checks: '$(IFS=,; echo "${checks[*]}")', WarningsAsErrors: '*', HeaderFilterRegex: '$sources'}"
if ! run-clang-tidy -quiet -j "$jobs" -p "$tree" -config="$config" "$sources" \
  >"$tree/clang-tidy.log" 2>&1; then
  grep -E -A 3 'warning:|error:' "$tree/clang-tidy.log" | sed 's/\x1b\[[0-9;]*m//g' >&2
  echo "clang-tidy: findings above (whole log: $tree/clang-tidy.log)" >&2
  exit 1
fi
echo "clang-tidy: no findings in $(grep -c '^clang-tidy' "$tree/clang-tidy.log") files"
