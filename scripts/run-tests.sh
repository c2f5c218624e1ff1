#!/usr/bin/env bash
# Every test: the build with warnings as errors, the unit and replay tests, the same under
# AddressSanitizer + UndefinedBehaviorSanitizer, clang-tidy, the end-to-end suite (and again on
# the window's GPU path for the tests that look at the picture), the web page, the fuzzers and
# the reliability scripts.
#
# After the build the suites run side by side, as many at a time as the cores allow (at least
# two), the longest first. Each writes to a log of its own (build/test-logs/), shown whole when
# the suite ends; each that needs an X server starts its own. A failure anywhere fails the run,
# and the summary at the end names every suite with its time and result.
set -uo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
logs=build/test-logs

echo "== build (warnings are errors)"
# The render is optional for `make run`, but the tests build and check it.
cmake -S . -B build -DLUMATREL_WERROR=ON -DLUMATREL_RENDER=ON >/dev/null || exit 1
cmake --build build -j "$jobs" || exit 1

# The suites, the longest first: name, then the command. Commands that need a display go
# through scripts/with-xvfb.sh.
mapfile -t shards < <(tests/e2e/run.sh --shards "$(( jobs >= 8 ? 3 : jobs >= 4 ? 2 : 1 ))")
suites=(
  "sanitized|scripts/with-xvfb.sh scripts/run-sanitized.sh"
)
for i in "${!shards[@]}"; do
  suites+=("end-to-end $((i + 1))/${#shards[@]}|LUMATREL_E2E_ARTEFACTS=build/e2e-artifacts-$i tests/e2e/run.sh ${shards[$i]}")
done
suites+=(
  "end-to-end (texture)|LUMATREL_PRESENT=texture LUMATREL_E2E_ARTEFACTS=build/e2e-artifacts-texture tests/e2e/run.sh $(tests/e2e/run.sh --presenting)"
  "web page|tests/web/run.sh"
  "fuzz|FUZZ_SECONDS=${FUZZ_SECONDS:-60} scripts/run-fuzz.sh"
  "static analysis|scripts/run-static-analysis.sh build"
  "unit and replay tests|scripts/with-xvfb.sh sh -c 'cd build && ctest --output-on-failure -j $jobs'"
  "reliability|tests/reliability/run.sh build"
)
# Every suite runs: one whose script is missing or not executable is a failure, not a skip.
for s in "${suites[@]}"; do
  cmd=${s#*|}
  for word in $cmd; do
    case $word in
      scripts/* | tests/*/run.sh)
        [ -x "$word" ] || { echo "missing or not executable: $word" >&2; exit 1; } ;;
    esac
  done
done

lanes=$(( jobs / 2 ))
[ "$lanes" -ge 2 ] || lanes=2
rm -rf "$logs"
mkdir -p "$logs"

declare -A name_of started_at
failed=()
summary=()
running=0
finish() {  # pid status
  local pid=$1 status=$2 name=${name_of[$1]}
  local took=$(( $(date +%s) - ${started_at[$1]} ))
  echo "== $name: $([ "$status" = 0 ] && echo passed || echo "FAILED (exit $status)") in ${took}s"
  cat "$logs/$pid.log"
  echo "== end of $name"
  summary+=("$(printf '%-24s %5ss  %s' "$name" "$took" "$([ "$status" = 0 ] && echo ok || echo FAILED)")")
  [ "$status" = 0 ] || failed+=("$name")
  running=$((running - 1))
}
interrupted() {
  for pid in "${!name_of[@]}"; do kill -TERM "$pid" 2>/dev/null; done
  wait
  exit 130
}
trap interrupted INT TERM HUP

echo "== ${#suites[@]} suites, $lanes at a time (logs in $logs)"
for s in "${suites[@]}"; do
  while [ "$running" -ge "$lanes" ]; do
    wait -n -p done_pid
    finish "$done_pid" $?
  done
  name=${s%%|*}
  cmd=${s#*|}
  bash -c "$cmd" </dev/null >"$logs/next.log" 2>&1 &
  pid=$!
  mv "$logs/next.log" "$logs/$pid.log"
  name_of[$pid]=$name
  started_at[$pid]=$(date +%s)
  running=$((running + 1))
  echo "== started: $name"
done
while [ "$running" -gt 0 ]; do
  wait -n -p done_pid
  finish "$done_pid" $?
done

echo "== summary"
printf '  %s\n' "${summary[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  echo "== FAILED: ${failed[*]}" >&2
  exit 1
fi
echo "== all tests passed"
