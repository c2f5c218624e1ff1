#!/usr/bin/env bash
# make deb: builds lumatrel_VERSION_ARCH.deb with Debian's own tools (dpkg-buildpackage over
# debian/) from a copy of the source tree, into BUILD/, and checks it with lintian.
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
deb="lumatrel_${version}_${arch}.deb"
mv "$work/$deb" "$build/$deb"
# Errors fail the build; warnings are shown.
root=()
[ "$(id -u)" -ne 0 ] || root=(--allow-root)
lintian "${root[@]}" --fail-on error "$build/$deb"
echo "-- Built $build/$deb"
