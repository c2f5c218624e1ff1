#!/usr/bin/env bash
# Every test: the build with warnings as errors, the unit and replay tests, the same under
# AddressSanitizer + UndefinedBehaviorSanitizer, clang-tidy, the end-to-end suite (and again on
# the window's GPU path for the tests that look at the picture), the web page, the fuzzers and
# the reliability scripts.
#
# After the build every suite runs at once, each in a process group of its own: those that run
# the program in real time (the end-to-end suite in shards, the page, the reliability scripts,
# the unit tests) at the normal priority, those that only want processor time (the sanitizer's
# and the page's builds, the fuzzers, clang-tidy) at a low one, so that no real-time wait starves
# however few the cores. Each suite writes to a log of its own (build/test-logs/), shown whole
# when it ends; each that needs an X server starts its own. A failure anywhere fails the run, and
# the summary at the end names every suite with its time and result.
set -uo pipefail
# Each suite in a process group of its own, so that an interrupt ends all it started.
set -m
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
half=$(( jobs / 2 > 0 ? jobs / 2 : 1 ))
lanes=99  # every suite at once: the priorities share the cores
logs=build/test-logs

echo "== build (warnings are errors)"
# The render is optional for `make run`, but the tests build and check it.
cmake -S . -B build -DLUMATREL_WERROR=ON -DLUMATREL_RENDER=ON >/dev/null || exit 1
cmake --build build -j "$jobs" || exit 1

# The suites, the longest first: name|command. Commands that need a display go through
# scripts/with-xvfb.sh. What only wants processor time (the builds, clang-tidy, the fuzzers) runs
# at a low priority (nice), so that it takes what the real-time suites leave.
low="nice -n 15"
suites=(
  "sanitizer|$low scripts/run-sanitized.sh --build && LUMATREL_JOBS=$half scripts/with-xvfb.sh scripts/run-sanitized.sh"
)
mapfile -t shards < <(tests/e2e/run.sh --shards "$(( jobs >= 8 ? 3 : jobs >= 4 ? 2 : 1 ))")
for i in "${!shards[@]}"; do
  # Each shard's module times, for the next run's dealing (tests/e2e/run.sh --shards).
  suites+=("end-to-end $((i + 1))/${#shards[@]}|LUMATREL_E2E_TIMES=$logs/e2e-times-$i.txt LUMATREL_E2E_ARTEFACTS=build/e2e-artifacts-$i tests/e2e/run.sh ${shards[$i]}")
done
suites+=(
  "static analysis|$low scripts/run-static-analysis.sh build"
  "web page|LUMATREL_JOBS=$half $low scripts/build-web.sh build-web && tests/web/run.sh"
  "end-to-end (texture)|LUMATREL_PRESENT=texture LUMATREL_E2E_ARTEFACTS=build/e2e-artifacts-texture tests/e2e/run.sh $(tests/e2e/run.sh --presenting)"
  "fuzz|LUMATREL_JOBS=$half FUZZ_SECONDS=${FUZZ_SECONDS:-60} $low scripts/run-fuzz.sh"
  "unit and replay tests|scripts/with-xvfb.sh sh -c 'cd build && ctest --output-on-failure -j $half'"
  "reliability|tests/reliability/run.sh build"
)
# Every suite runs: one whose script is missing or not executable is a failure, not a skip.
for s in "${suites[@]}"; do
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
failed_logs=()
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
  summary+=("$(printf '%-34s %5ss  %s' "$name" "$took" "$result")")
  [ "$status" = 0 ] || { failed+=("$name"); failed_logs+=("${log_of[$pid]}"); }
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

echo "== ${#suites[@]} suites side by side (logs in $logs)"
round "${suites[@]}"
# The sound against a real server, in real time, with the machine to itself; with many cores
# each such module (with more, each of their classes) side by side, every one still with cores
# to spare: on 15 cores the seven classes take 49 s side by side, the two modules 163 s.
alone=$(tests/e2e/run.sh --alone)
echo "== then alone: $alone"
if [ "$jobs" -ge 8 ]; then
  parts=$alone
  if [ "$jobs" -ge 12 ]; then
    parts=$(tests/e2e/run.sh --alone-classes) || exit 1
    [ -n "$parts" ] || { echo "no test classes found in $alone" >&2; exit 1; }
  fi
  alone_suites=()
  for part in $parts; do
    alone_suites+=("${part#test_}|LUMATREL_E2E_ARTEFACTS=build/e2e-artifacts-$part tests/e2e/run.sh $part")
  done
  round "${alone_suites[@]}"
else
  round "sound server|LUMATREL_E2E_ARTEFACTS=build/e2e-artifacts-alone tests/e2e/run.sh $alone"
fi

echo "== summary"
printf '  %s\n' "${summary[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  # A long run's output may be seen only by its end: the failed tests and their first lines of
  # complaint again, after the summary.
  for i in "${!failed[@]}"; do
    echo "== what failed in ${failed[$i]} (${failed_logs[$i]})"
    awk '/^(FAIL|ERROR): / { print; want = 1; next }
         /: Failure$/ { print; gtest = 6; next }
         /^ +FAIL / { print; next }
         gtest > 0 { print "    " $0; gtest--; next }
         want && /^[A-Za-z_.]*(Error|Exception|Interrupt|Expired)(:|$)/ { print "    " $0; want = 0 }
         /tests FAILED:$/ { ctest = 1; next }
         ctest && NF == 0 { ctest = 0 }
         ctest { print }' "${failed_logs[$i]}" | head -n 60
    echo "  (last lines of the log)"
    tail -n 5 "${failed_logs[$i]}" | sed 's/^/  /'
  done
  echo "== FAILED: ${failed[*]}" >&2
  exit 1
fi
echo "== all tests passed"
