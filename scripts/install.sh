#!/usr/bin/env bash
# make install: the build's install (binary stripped) into DESTDIR + PREFIX, and a manifest of
# what it put there (the files, and the folders it had to make), kept in the prefix itself so that
# make uninstall removes exactly that, whichever build or how many installs came before.
# Usage: scripts/install.sh BUILD PREFIX
set -euo pipefail
build=$1 prefix=$2
root="${DESTDIR:-}$prefix"
manifest_rel=share/lumatrel/install-manifest.txt
stage=$(mktemp -d /tmp/lumatrel-install.XXXXXX)
trap 'rm -rf "$stage"' EXIT

DESTDIR="$stage" cmake --install "$build" --prefix "$prefix" --strip >/dev/null
staged="$stage$prefix"
{
  # The folders that are not there yet, made by this install; those of an earlier install stay.
  (cd "$staged" && find . -mindepth 1 -type d) | while read -r d; do
    [ -d "$root/${d#./}" ] || echo "folder ${d#./}"
  done
  if [ -f "$root/$manifest_rel" ]; then grep '^folder ' "$root/$manifest_rel" || true; fi
  (cd "$staged" && find . ! -type d) | while read -r f; do echo "file ${f#./}"; done
  echo "file $manifest_rel"
} | sort -u >"$stage/manifest"

DESTDIR="${DESTDIR:-}" cmake --install "$build" --prefix "$prefix" --strip
install -m 644 "$stage/manifest" "$root/$manifest_rel"
echo "-- Installed in $root (make uninstall ${DESTDIR:+DESTDIR=$DESTDIR }PREFIX=$prefix removes it)"
