#!/usr/bin/env bash
# The libFuzzer targets (tests/fuzz), built with clang in build-fuzz and each run from its seed
# corpus. FUZZ_SECONDS (default 60) is the wall-clock budget of the whole step: the targets run
# side by side when there are cores enough, one after another (a share each) otherwise.
# FUZZ_TARGETS picks some of them (term_keys line_input program). New inputs collect under
# build-fuzz/corpus/, anything found under build-fuzz/artifacts/.
#   scripts/run-fuzz.sh [--build]   (--build: the build only, no fuzzing)
# LUMATREL_JOBS caps the parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${LUMATREL_JOBS:-$(nproc 2>/dev/null || echo 2)}
budget=${FUZZ_SECONDS:-60}
read -r -a targets <<<"${FUZZ_TARGETS:-term_keys line_input program}"
tree=build-fuzz

echo "== fuzz targets (clang, libFuzzer + ASan + UBSan)"
cmake -S . -B "$tree" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DLUMATREL_FUZZ=ON -DLUMATREL_SANITIZE=ON -DLUMATREL_TESTS=OFF -DLUMATREL_WERROR=ON >/dev/null
cmake --build "$tree" -j "$jobs" --target "${targets[@]/#/fuzz_}"
[ "${1:-}" != --build ] || exit 0

if [ "$jobs" -ge "${#targets[@]}" ]; then
  each=$budget
  side_by_side=1
else
  each=$((budget / ${#targets[@]}))
  side_by_side=0
fi
[ "$each" -ge 1 ] || each=1
echo "== fuzzing ${targets[*]}: ${each}s each$([ $side_by_side = 1 ] && echo ', side by side')"

fuzz() {
  local t=$1
  mkdir -p "$tree/corpus/$t" "$tree/artifacts" "$tree/logs"
  # Seeds are read from the source tree, never written there; the first directory takes the
  # new inputs.
  "$tree/tests/fuzz/fuzz_$t" -max_total_time="$each" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$tree/artifacts/$t-" "$tree/corpus/$t" "tests/fuzz/corpus/$t" \
    >"$tree/logs/$t.log" 2>&1
}

report() {
  local t=$1 rc=$2
  local log="$tree/logs/$t.log"
  if [ "$rc" -eq 0 ]; then
    local runs corpus
    runs=$(sed -n 's/^Done \([0-9]*\) runs in \([0-9]*\) second.*/\1 runs in \2 s/p' "$log")
    corpus=$(grep -o 'corp: [0-9]*/[0-9]*[a-zA-Z]*' "$log" | tail -n 1)
    echo "fuzz_$t: passed, ${runs:-?}, ${corpus:-corp: ?}, $(grep -o 'cov: [0-9]*' "$log" | tail -n 1)"
  else
    echo "fuzz_$t: FAILED (exit $rc); log $log" >&2
    grep -E -A 30 '^==[0-9]+==|deadly signal|Test unit written|timeout|invariant|undeliverable|line input:' \
      "$log" | head -n 60 >&2
  fi
}

failed=0
if [ $side_by_side = 1 ]; then
  pids=()
  for t in "${targets[@]}"; do
    fuzz "$t" &
    pids+=($!)
  done
  for i in "${!targets[@]}"; do
    rc=0
    wait "${pids[$i]}" || rc=$?
    report "${targets[$i]}" "$rc" || true
    [ "$rc" -eq 0 ] || failed=1
  done
else
  for t in "${targets[@]}"; do
    rc=0
    fuzz "$t" || rc=$?
    report "$t" "$rc" || true
    [ "$rc" -eq 0 ] || failed=1
  done
fi
[ $failed -eq 0 ] || exit 1
