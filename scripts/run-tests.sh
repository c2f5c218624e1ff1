#!/usr/bin/env bash
# Every test: the build with warnings as errors, the unit and replay tests, the same under
# AddressSanitizer + UndefinedBehaviorSanitizer, clang-tidy, the end-to-end suite (and again on
# the window's GPU path for the tests that look at the picture), the web page, the fuzzers and
# the reliability scripts.
#
# Two rounds, each of suites side by side, as many at a time as the cores allow (at least two):
# first the builds (the sanitizer's, the page's, the fuzzers') with the unit tests and clang-tidy,
# which only want processor time; then the suites that run the program in real time (the
# end-to-end suite in shards, the page, the sound), beside the sanitizer's tests and the fuzzers
# held to half the cores, so that no wait of theirs starves. Each suite writes to a log of its
# own (build/test-logs/), shown whole when it ends; each that needs an X server starts its own.
# A failure anywhere fails the run, and the summary at the end names every suite with its time.
set -uo pipefail
# Each suite in a process group of its own, so that an interrupt ends all it started.
set -m
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
half=$(( jobs / 2 > 0 ? jobs / 2 : 1 ))
lanes=$(( jobs / 2 >= 2 ? jobs / 2 : 2 ))
logs=build/test-logs

echo "== build (warnings are errors)"
# The render is optional for `make run`, but the tests build and check it.
cmake -S . -B build -DLUMATREL_WERROR=ON -DLUMATREL_RENDER=ON >/dev/null || exit 1
cmake --build build -j "$jobs" || exit 1

# The suites of each round, the longest first: name|command. Commands that need a display go
# through scripts/with-xvfb.sh. The sanitizer's build, the longest of all, takes every core; the
# rest beside it half of them.
builds=(
  "sanitizer build|scripts/run-sanitized.sh --build"
  "fuzzers' build|LUMATREL_JOBS=$half scripts/run-fuzz.sh --build"
  "page build|LUMATREL_JOBS=$half scripts/build-web.sh build-web"
  "static analysis|LUMATREL_JOBS=$half scripts/run-static-analysis.sh build"
  "unit and replay tests|scripts/with-xvfb.sh sh -c 'cd build && ctest --output-on-failure -j $half'"
)
mapfile -t shards < <(tests/e2e/run.sh --shards "$(( jobs >= 8 ? 3 : jobs >= 4 ? 2 : 1 ))")
runs=()
for i in "${!shards[@]}"; do
  runs+=("end-to-end $((i + 1))/${#shards[@]}|LUMATREL_E2E_ARTEFACTS=build/e2e-artifacts-$i tests/e2e/run.sh ${shards[$i]}")
done
runs+=(
  "sanitized tests|LUMATREL_JOBS=$half scripts/with-xvfb.sh scripts/run-sanitized.sh"
  "end-to-end (texture)|LUMATREL_PRESENT=texture LUMATREL_E2E_ARTEFACTS=build/e2e-artifacts-texture tests/e2e/run.sh $(tests/e2e/run.sh --presenting)"
  "web page|tests/web/run.sh"
  "fuzz|LUMATREL_JOBS=$half FUZZ_SECONDS=${FUZZ_SECONDS:-60} scripts/run-fuzz.sh"
  "reliability|tests/reliability/run.sh build"
)
# Every suite runs: one whose script is missing or not executable is a failure, not a skip.
for s in "${builds[@]}" "${runs[@]}"; do
  for word in ${s#*|}; do
    case $word in
      scripts/* | tests/*/run.sh)
        [ -x "$word" ] || { echo "missing or not executable: $word" >&2; exit 1; } ;;
    esac
  done
done

rm -rf "$logs"
mkdir -p "$logs"
declare -A name_of log_of started_at
failed=()
summary=()
running=0
count=0
finish() {  # pid status
  local pid=$1 status=$2 name=${name_of[$1]}
  local took=$(( $(date +%s) - ${started_at[$1]} ))
  local result=ok
  [ "$status" = 0 ] || result="FAILED (exit $status)"
  echo "== $name: $result in ${took}s"
  cat "${log_of[$pid]}"
  echo "== end of $name"
  summary+=("$(printf '%-24s %5ss  %s' "$name" "$took" "$result")")
  [ "$status" = 0 ] || failed+=("$name")
  unset "name_of[$pid]"
  running=$((running - 1))
}
interrupted() {
  for pid in "${!name_of[@]}"; do kill -TERM -- "-$pid" 2>/dev/null; done
  wait
  exit 130
}
trap interrupted INT TERM HUP

round() {  # suites...
  local s name log pid done_pid
  for s in "$@"; do
    while [ "$running" -ge "$lanes" ]; do
      wait -n -p done_pid
      finish "$done_pid" $?
    done
    name=${s%%|*}
    count=$((count + 1))
    log="$logs/$count-${name//[^a-z0-9]/_}.log"
    bash -c "${s#*|}" </dev/null >"$log" 2>&1 &
    pid=$!
    name_of[$pid]=$name
    log_of[$pid]=$log
    started_at[$pid]=$(date +%s)
    running=$((running + 1))
    echo "== started: $name"
  done
  while [ "$running" -gt 0 ]; do
    wait -n -p done_pid
    finish "$done_pid" $?
  done
}

echo "== builds beside the unit tests, $lanes at a time (logs in $logs)"
round "${builds[@]}"
echo "== the real-time suites, $lanes at a time"
round "${runs[@]}"

echo "== summary"
printf '  %s\n' "${summary[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  echo "== FAILED: ${failed[*]}" >&2
  exit 1
fi
echo "== all tests passed"
