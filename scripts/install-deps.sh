#!/usr/bin/env bash
# Installs the Debian packages that this machine lacks: the build's for "run", and what the
# tests drive (X server, terminal multiplexer, key sender, screenshots, fuzzing, Mesa's OpenGL
# on the CPU for the window's GPU path, the web page in Chromium, FFmpeg's libraries for
# `lumatrel --render` and its command-line tools that check the videos) for "test"; the page's build
# (emscripten, node and npm for the terminal widget) for "web".
set -euo pipefail

# espeak-ng and sox speak the demo recording build/VOICE.VOC.
build_pkgs=(cmake make g++ pkg-config libsdl2-dev libx11-dev libpng-dev libtermkey-dev
  libncurses-dev hershey-fonts-data libgtest-dev libgmock-dev espeak-ng sox)
test_pkgs=(xvfb xauth xdotool tmux imagemagick python3 python3-xlib strace clang clang-tidy man-db dbus-x11
  libgl1 libglx-mesa0 libgl1-mesa-dri
  libclang-rt-14-dev sox git emscripten nodejs npm chromium xterm rxvt-unicode
  fonts-dejavu-core
  libavcodec-dev libavformat-dev libavutil-dev libswresample-dev ffmpeg)
web_pkgs=(cmake make g++ hershey-fonts-data emscripten nodejs npm)
bench_pkgs=(libbenchmark-dev valgrind espeak-ng sox)

want=("${build_pkgs[@]}")
case "${1:-run}" in
  web) want=("${web_pkgs[@]}") ;;
  test) want+=("${test_pkgs[@]}") ;;
  bench) want+=("${test_pkgs[@]}" "${bench_pkgs[@]}") ;;
esac

missing=()
for p in "${want[@]}"; do
  # A Node.js installed otherwise (with its own npm) serves as well as Debian's two packages.
  if [ "$p" = npm ] && command -v npm >/dev/null; then continue; fi
  if [ "$p" = nodejs ] && command -v node >/dev/null; then continue; fi
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
  sudo=(sudo)
else
  echo "Missing Debian packages: ${missing[*]}" >&2
  echo "Install them as root: apt-get install ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
