#!/usr/bin/env bash
# make deb: builds the two packages, lumatrel_VERSION_ARCH.deb and lumatrel-render_VERSION_ARCH.deb
# (the video render, with FFmpeg's libraries), with Debian's own tools (dpkg-buildpackage over
# debian/) from a copy of the source tree, into BUILD/ with their .changes and .buildinfo, and
# checks them with lintian, pedantic tags included.
# Usage: scripts/build-deb.sh BUILD
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(mkdir -p "$1" && cd "$1" && pwd)
version=$(sed -n 's/^project(lumatrel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
packaged=$(dpkg-parsechangelog -S Version)
if [ "$version" != "$packaged" ]; then
  echo "debian/changelog says $packaged, CMakeLists.txt $version: add a changelog entry" >&2
  exit 1
fi
work="$build/deb"
rm -rf "$work"
mkdir -p "$work/lumatrel-$version"
# The tracked files and the new ones, never a build tree.
git ls-files -z --cached --others --exclude-standard |
  tar --null -T - --ignore-failed-read -cf - 2>/dev/null | tar -xf - -C "$work/lumatrel-$version"
log="$work/build.log"
if ! (cd "$work/lumatrel-$version" && dpkg-buildpackage -us -uc -b) >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "dpkg-buildpackage failed (whole log: $log)" >&2
  exit 1
fi
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
changes="lumatrel_${version}_${arch}.changes"
debs=("lumatrel_${version}_${arch}.deb" "lumatrel-render_${version}_${arch}.deb")
# The .changes and every file it names (the packages, their debug symbols, the .buildinfo) move
# together, so that it stays true where it lies.
mapfile -t named < <(sed -n '/^Files:/,/^[^ ]/s/^ [0-9a-f]\{32\} [0-9]* [^ ]* [^ ]* //p' "$work/$changes")
for f in "${named[@]}" "$changes"; do
  mv "$work/$f" "$build/$f"
done
# Errors and warnings fail the build; the pedantic and informational tags too.
root=()
[ "$(id -u)" -ne 0 ] || root=(--allow-root)
lintian "${root[@]}" --pedantic --display-info --fail-on error,warning,info,pedantic "$build/$changes"
for f in "${debs[@]}"; do echo "-- Built $build/$f"; done
