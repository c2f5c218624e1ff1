#!/usr/bin/env bash
# The benchmarks: speaks a voice recording into the build directory, runs the Google Benchmark
# figures (whole program headless beside the drawing floor, the primitives), counts the
# instructions of a pass under callgrind, measures the real host under an Xvfb of its own
# (bench/real_host_bench.py), the window's presenting at four desktop sizes, then lists every
# target beside its figure.
# Usage: scripts/run-bench.sh BUILD_DIR
# BENCH_PAIRS (10), BENCH_FILTER (a Google Benchmark filter), BENCH_NO_REAL=1 (no real host).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
[ -x "$build/lumatrel_bench" ] || { echo "no $build/lumatrel_bench: build with -DLUMATREL_BENCH=ON" >&2; exit 1; }
build=$(cd "$build" && pwd)
recording="$build/voice.voc"
summary="$build/bench-summary.txt"
min_bytes=2200000  # more than a run's passes, so every sample is speech, none the end-of-data 26

# A real voice, 8-bit unsigned at 8 kHz as a .VOC file, header and all: the program reads the
# file's bytes as they stand. The text is spoken a few times over to make it long enough.
make_recording() {
  local wav="$build/voice.wav" once="$build/voice-once.voc"
  espeak-ng -s 150 -w "$wav" <<'TEXT'
The scope draws every byte of the file as one point of a trace that sweeps from the left edge of
the panel to the right, and starts again at the left when the sweep is full. A loud vowel throws
the trace up and down across the whole panel; a quiet consonant leaves a ragged band around the
middle; the silence between two words is a flat line. Above the trace, the same samples fall as
dots into the second panel, where a slow drift pulls them from side to side like the other
channel of a stereo pair. Press a number to slow the sweep, plus or minus to change the nodes,
the letter P to hold the picture, and the letter Q to leave. Nothing is written to the disk;
the screen and the exit code are all the program gives back. Count the passes, measure the
drawing, and see where the time of every pass goes.
TEXT
  sox "$wav" -t voc -e unsigned -b 8 -c 1 -r 8000 "$once" gain -n -1
  local size repeats
  size=$(stat -c %s "$once")
  repeats=$(( (min_bytes + size - 1) / size ))
  sox "$wav" -t voc -e unsigned -b 8 -c 1 -r 8000 "$recording" gain -n -1 repeat $((repeats - 1))
  rm -f "$wav" "$once"
}
if [ ! -s "$recording" ] || [ "$(stat -c %s "$recording")" -lt $min_bytes ]; then make_recording; fi
echo "== recording: $recording, $(stat -c %s "$recording") bytes (espeak-ng, 8-bit unsigned, 8 kHz)"

echo "== benchmarks ($(nproc) cores)"
# Whole program beside the floor: BENCH_PAIRS pairs of runs a setting (twice as many at the start
# settings); primitives: 3 repetitions.
"$build/lumatrel_bench" --recording="$recording" --summary="$summary" \
  --program_pairs="${BENCH_PAIRS:-10}" --benchmark_repetitions=3 \
  --benchmark_out="$build/bench.json" --benchmark_out_format=json \
  ${BENCH_FILTER:+--benchmark_filter="$BENCH_FILTER"}

# Instructions per pass: the difference between two runs of different length, so start-up and
# loading the recording cancel out; per function the same way, to show where they go.
driver="$build/lumatrel-pass-driver"
short_run=100000 long_run=300000
callgrind_run() {  # OUT PASSES [--floor]
  valgrind --tool=callgrind --callgrind-out-file="$1" "$driver" ${3:-} --recording="$recording" "$2" \
    >/dev/null 2>"$1.log" || { cat "$1.log" >&2; exit 1; }
  callgrind_annotate --threshold=100 "$1" >"$1.txt"
}
per_pass() {  # NAME [--floor]
  local dir="$build/callgrind"
  mkdir -p "$dir"
  callgrind_run "$dir/$1.short" $short_run "${2:-}"
  callgrind_run "$dir/$1.long" $long_run "${2:-}"
  local a b
  a=$(awk '/^summary:/ {print $2}' "$dir/$1.short")
  b=$(awk '/^summary:/ {print $2}' "$dir/$1.long")
  awk -v a="$a" -v b="$b" -v n=$((long_run - short_run)) -v name="$1" \
    'BEGIN { printf "  %-8s %8.1f instructions per pass (%d and %d instructions over %d more passes)\n", name, (b - a) / n, a, b, n }' \
    </dev/null
  echo "$1_instructions_per_pass $(( (b - a) / (long_run - short_run) ))" >>"$summary"
  # Repeatable: the same run again counts the same.
  callgrind_run "$dir/$1.again" $short_run "${2:-}"
  echo "           (again: $(awk '/^summary:/ {print $2}' "$dir/$1.again") instructions over $short_run passes)"
  # Self cost of each function, per pass: lines "1,234 (5.6%)  file:function [object]".
  awk -v n=$((long_run - short_run)) '
    function parse(line,   count, fn) {
      if (line !~ /^ *[0-9,]+ \([ 0-9.]+%\)  /) return 0
      count = line; sub(/ \(.*/, "", count); gsub(/[ ,]/, "", count)
      fn = line; sub(/^[^)]*\)  /, "", fn); sub(/ \[.*$/, "", fn); sub(/^[^:]*:/, "", fn)
      if (fn == "PROGRAM TOTALS") return 0
      key = fn; value = count; return 1
    }
    FNR == 1 { file++ }
    { if (parse($0)) { if (file == 1) short[key] += value; else long[key] += value } }
    END {
      for (k in long) { d = (long[k] - short[k]) / n; if (d >= 0.5) printf "%10.1f  %s\n", d, k }
    }' "$dir/$1.short.txt" "$dir/$1.long.txt" | sort -rn | head -"${CALLGRIND_TOP:-16}"
}
echo
echo "== callgrind, start settings (valgrind $(valgrind --version | sed 's/valgrind-//'))"
echo "  instructions per pass, and where they go (self cost per pass, per function):"
per_pass program
per_pass floor --floor
echo "  (files: $build/callgrind; memset's vector stores count one instruction each, rep stos one a repetition)"

# The real host: the SDL2 window on an X server of this script's own.
. scripts/xvfb.sh
echo
if [ -n "${BENCH_NO_REAL:-}" ]; then
  echo "== real host: skipped (BENCH_NO_REAL)"
elif ! command -v Xvfb >/dev/null || ! /usr/bin/python3 -c 'import Xlib' 2>/dev/null; then
  echo "== real host: skipped (needs Xvfb and python3-xlib: scripts/install-deps.sh bench)"
elif ! start_xvfb; then
  echo "== real host: skipped (could not start Xvfb)"
else
  LUMATREL_BENCH_XSERVER_PID=$xvfb_pid \
    /usr/bin/python3 bench/real_host_bench.py "$build" "$recording" "$summary"
  echo
  /usr/bin/python3 bench/live_input_bench.py "$build" "$recording" "$summary"
  echo
  /usr/bin/python3 bench/listen_bench.py "$build" "$summary"
  echo
  /usr/bin/python3 bench/sound_sync.py "$build" "$summary"
  stop_xvfb
  # Presenting at the four desktop sizes, each on an X server of its own: one present of a voice
  # frame (changed rows, and the whole window as before), then the whole program at full pace
  # and at the default pace, the X server's CPU beside it. Paths: BENCH_PRESENT_PATHS (surface;
  # add texture where a hardware OpenGL renderer is had: on a CPU rasteriser it means nothing).
  echo
  echo "== one present of a voice frame, per desktop size ($(nproc) cores)"
  for size in 1280x1024 1920x1080 2560x1440 3840x2160; do
    for path in $(echo "${BENCH_PRESENT_PATHS:-surface}" | tr , ' '); do
      start_xvfb "$size" || { echo "  $size: could not start Xvfb"; continue; }
      LUMATREL_PRESENT=$path "$build/lumatrel_present_bench" --recording="$recording" \
        --benchmark_min_time=1 --benchmark_format=csv 2>/dev/null |
        awk -F, -v size="$size" -v path="$path" -v out="$summary" '
          $1 ~ /^"BM_/ { name = $1; gsub(/"|BM_|\/real_time/, "", name)
            printf "  %-10s %-8s %-20s %8.3f ms per present\n", size, path, name, $3 / 1000
            printf "present_%s_%s_%s_ms %.4f\n", name, size, path, $3 / 1000 >> out }'
      stop_xvfb
    done
  done
  BENCH_PRESENT_PATHS=${BENCH_PRESENT_PATHS:-surface} \
    /usr/bin/python3 bench/real_host_bench.py --desktops "$build" "$recording" "$summary"
fi

# The render to a video file: a minute of the recording into each container, 60 fps, 1280x960;
# the median of three renders (BENCH_RENDER_RUNS) each, in real seconds.
echo
if [ -x "$build/lumatrel_render_bench" ]; then
  echo "== render: a minute of the recording into each container, 60 fps, 1280x960 ($(nproc) cores)"
  "$build/lumatrel_render_bench" --recording="$recording" \
    --benchmark_repetitions="${BENCH_RENDER_RUNS:-3}" --benchmark_format=csv 2>/dev/null |
    awk -F, -v out="$summary" '
      $1 ~ /^"BM_RenderMinute/ {
        name = $1; gsub(/"/, "", name); sub(/^BM_RenderMinute\//, "", name)
        split(name, part, "/"); ending = part[1]; sub(/_(mean|median|stddev|cv)$/, "", ending)
      }
      $1 ~ /^"BM_RenderMinute/ && $1 !~ /_(mean|median|stddev|cv)"$/ {
        printf "  .%-5s one render: %.2f s\n", ending, $3 }
      $1 ~ /^"BM_RenderMinute/ && $1 ~ /_median"$/ {
        printf "  .%-5s median: %.2f s, %.1fx real time\n", ending, $3, 60 / $3
        key = ending == "mp4" ? "render_minute_seconds" : "render_minute_seconds_" ending
        printf "%s %.3f\n", key, $3 >> out }'
else
  echo "== render: skipped (built without FFmpeg's libraries)"
fi

# The page in headless Chromium (built by make web): the processor time of all the browser's
# processes at the prompt, playing the demo at 8000 samples/s, paused, and in a hidden tab.
echo
if [ -f "${WEB_BUILD:-build-web}/lumatrel.wasm" ] && command -v chromium >/dev/null; then
  echo "== web page: processor time of all the browser's processes ($(nproc) cores)"
  node bench/web_page_bench.mjs --cpu "${WEB_BUILD:-build-web}" 8 "$summary" | sed 's/^/  /' || true
else
  echo "== web page: skipped (make web builds the page; needs chromium)"
fi

# Every target beside its figure, from what the steps above wrote.
value() { awk -v k="$1" '$1 == k {v = $2} END {print v}' "$summary"; }
verdict() {  # NAME VALUE OP LIMIT UNIT
  [ -z "$2" ] && { printf '  %-44s (not measured)\n' "$1"; return; }
  local ok
  ok=$(awk -v v="$2" -v l="$4" -v op="$3" \
    'BEGIN { print (op == ">=" ? v >= l : op == "<=" ? v <= l : v < l) ? "met" : "NOT met" }')
  printf '  %-44s %12.3f %s, target %s %s %s\n' "$1" "$2" "$5" "$3" "$4" "$ok"
}
# Beside a CPU target at the starting pace: the least any client showing the same picture costs
# on this display (a bare X client putting the same pixels as often, the X server included).
floor_note() {  # DESKTOP
  local floor
  floor=$(value "default_floor_total_cpu_$1_surface")
  [ -n "$floor" ] && printf '  %-44s %12.3f %%, the same pixels from a bare X client\n' \
    "  (its floor on this display)" "$floor"
  return 0
}
echo
echo "== targets ($(nproc) cores; ratios from one run on this machine)"
verdict "headless program / drawing floor (start)" "$(value ratio_start)" ">=" 0.85 ""
verdict "real host / headless (file, start)" "$(value real_over_headless)" ">=" 0.9 ""
fast_max=$(value latency_fast_max_ms)
verdict "key to picture, fastest, max (1 ms + a frame)" "$fast_max" "<=" 17.7 "ms"
verdict "CPU paused (X server included)" "$(value idle_paused_cpu_percent)" "<=" 0.1 "%"
verdict "CPU at the prompt" "$(value idle_prompt_cpu_percent)" "<=" 0.1 "%"
verdict "CPU at the slowest speed" "$(value idle_slowest_cpu_percent)" "<" 2 "%"
verdict "start to prompt (median)" "$(value start_to_prompt_ms)" "<=" 8 "ms"
empty=$(value empty_start_ms)
[ -n "$empty" ] && printf '  %-44s %12.3f ms\n' "  (an empty SDL program)" "$empty"
prompt_rss=$(value prompt_rss_kb)
verdict "resident memory at the prompt" "${prompt_rss:+$(awk -v k="$prompt_rss" 'BEGIN {print k / 1024}')}" "<=" 8 "MB"
empty=$(value empty_rss_kb)
[ -n "$empty" ] && printf '  %-44s %12.3f MB\n' "  (an empty SDL program)" "$(awk -v k="$empty" 'BEGIN {print k / 1024}')"
rss=$(value real_peak_rss_kb)
verdict "real host resident memory (peak)" "${rss:+$(awk -v k="$rss" 'BEGIN {print k / 1024}')}" "<" 40 "MB"
verdict "full pace real/headless, 1280x960 window" "$(value full_ratio_1280x1024_surface)" ">=" 0.95 ""
verdict "full pace real/headless, 2560x1920 window" "$(value full_ratio_3840x2160_surface)" ">=" 0.9 ""
verdict "CPU, starting pace, 1280x960 window, + X" "$(value default_total_cpu_1280x1024_surface)" "<=" 1.5 "%"
floor_note 1280x1024
verdict "CPU, starting pace, 2560x1920 window, + X" "$(value default_total_cpu_3840x2160_surface)" "<=" 3 "%"
floor_note 3840x2160
verdict "live 8 kB/s pipe, CPU over the file's" "$(value live_8k_extra_cpu_points)" "<" 1 "points"
verdict "live 48 kB/s pipe, CPU over the file's" "$(value live_48k_extra_cpu_points)" "<" 2 "points"
verdict "live 1 MB/s pipe (1 kB a ms), CPU" "$(value live_1m_pipe_cpu_percent)" "<" 30 "%"
dump=$(value live_dump_samples_per_s)
verdict "a dump's pace, off 8000 by" "${dump:+$(awk -v d="$dump" 'BEGIN {print (d > 8000 ? d - 8000 : 8000 - d) / 80}')}" "<" 10 "%"
verdict "render of a minute (60 fps, 1280x960)" "$(value render_minute_seconds)" "<" 10 "s"
verdict "render of a minute to .mkv (lossless)" "$(value render_minute_seconds_mkv)" "<" 10 "s"
printf '  %-44s %s s (.mov), %s s (.webm), no target\n' "render of a minute, the others" \
  "$(value render_minute_seconds_mov)" "$(value render_minute_seconds_webm)"
verdict "web page at the prompt, CPU (all processes)" "$(value web_prompt_cpu_percent)" "<" 1 "%"
verdict "web page playing at 8000 samples/s, CPU" "$(value web_playing_cpu_percent)" "<" 10 "%"
verdict "web page paused, CPU" "$(value web_paused_cpu_percent)" "<" 1 "%"
echo "  callgrind: $(value program_instructions_per_pass) instructions per pass (floor $(value floor_instructions_per_pass))"
echo "  (figures: $summary, $build/bench.json)"
