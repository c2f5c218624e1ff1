#!/usr/bin/env bash
# make uninstall: removes what make install put in DESTDIR + PREFIX, by the manifest it left there:
# its files, then the folders it made, deepest first, when nothing else has come into them.
# Usage: scripts/uninstall.sh PREFIX
set -euo pipefail
prefix=$1
root="${DESTDIR:-}$prefix"
manifest="$root/share/lumatrel/install-manifest.txt"
if [ ! -f "$manifest" ]; then
  echo "uninstall: nothing installed in $root (no $manifest)" >&2
  exit 1
fi
mapfile -t entries <"$manifest"
for entry in "${entries[@]}"; do
  case $entry in
    "file "*) rm -f -- "$root/${entry#file }" && echo "-- Removed $root/${entry#file }" ;;
  esac
done
printf '%s\n' "${entries[@]}" | sed -n 's/^folder //p' | sort -r | while read -r d; do
  rmdir -- "$root/$d" 2>/dev/null || true
done
