#!/usr/bin/env bash
# Runs two builds of lumatrel-replay over the same scripts and compares what they wrote (PNG,
# ops log, state, text screen) byte for byte: a speed change must not move a pixel.
# Usage: bench/compare-pictures.sh OLD_REPLAY NEW_REPLAY RECORDING
set -euo pipefail
old=$1 new=$2 recording=$3
work=$(mktemp -d /tmp/lumatrel-pictures-XXXXXX)
trap 'rm -rf "$work"' EXIT

keys() {  # KEY FIRST_PASS COUNT: one key a pass
  local k=$1 p=$2 n=$3
  for ((i = 0; i < n; ++i)); do printf -- '--key %d:%s ' $((p + i)) "$k"; done
}
short="$work/short.bin"
head -c 5000 "$recording" >"$short"

declare -A scripts=(
  [start]="--line $recording --passes 200033"
  [nodes22]="--line $recording --passes 200033 $(keys - 1 27)"
  [nodes70]="--line $recording --passes 200033 $(keys + 1 21)"
  [past_edge]="--line $recording --passes 60041 $(keys - 1 27) $(keys + 1000 48) $(keys - 1100 48)"
  [keys]="--line $recording --passes 200033 --key 100:M --key 5000:C --key 9000:T --key 12000:B
    --key 15000:T --key 20000:M --key 30000:B --key 40000:5 --key 45000:P --key 45100:x --key 50000:C"
  [both_off]="--line $recording --passes 200033 --key 1:B --key 1:T"
  [end_of_data]="--line $short --passes 20011 --key 3:M"
  [quit]="--line $recording --passes 200033 --key 77777:q"
)

status=0
for name in "${!scripts[@]}"; do
  for side in old new; do
    bin=$old
    [ $side = new ] && bin=$new
    # shellcheck disable=SC2086
    "$bin" ${scripts[$name]} --png "$work/$name.$side.png" --ops "$work/$name.$side.ops" \
      --state "$work/$name.$side.json" --screen "$work/$name.$side.txt" >/dev/null || true
  done
  same=yes
  for ext in png ops json txt; do
    cmp -s "$work/$name.old.$ext" "$work/$name.new.$ext" || { same=no; echo "  $name: $ext differs"; }
  done
  printf '%-12s %s (ops %s lines, png %s bytes)\n' "$name" \
    "$([ $same = yes ] && echo identical || echo DIFFERENT)" \
    "$(wc -l <"$work/$name.new.ops")" "$(stat -c %s "$work/$name.new.png" 2>/dev/null || echo 0)"
  [ $same = yes ] || status=1
done
exit $status
