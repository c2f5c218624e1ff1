#!/usr/bin/env bash
# Installs the Debian packages that this machine lacks: the program's build for "run"; what the
# tests drive besides (X server, terminal multiplexer, key sender, screenshots, fuzzing, Mesa's
# OpenGL on the CPU for the window's GPU path, the web page in Chromium, sound servers) for
# "test"; the page's build for "web" (with espeak-ng and sox for its demo); the benchmarks' for
# "bench"; Debian's packaging tools for "deb"; mmdebstrap for "fresh" (a new Debian root to run
# the tests in, scripts/test-fresh-machine.sh).
# Says what it will install first; as a user it asks sudo (which asks for the password on a
# terminal). apt's own progress goes to a log, shown only when apt fails.
# "--list KIND..." prints the lists' packages, one a line, and installs nothing: debian/control's
# Build-Depends is checked against "build" and "render" (tests/deps/check_build_depends.py).
set -euo pipefail

# One package a line, so that additions merge cleanly.
# What building the program reads: exactly the source package's Build-Depends, with render_pkgs.
build_pkgs=(
  cmake pkg-config
  libsdl2-dev
  libx11-dev
  libpng-dev
  libtermkey-dev
  libncurses-dev
  # --listen: the sound server's sources (PulseAudio's client library, PipeWire's pulse layer)
  libpulse-dev
  hershey-fonts-data
  # espeak-ng and sox speak the demo recording build/VOICE.VOC
  espeak-ng sox
)
# lumatrel --render: FFmpeg's libraries (also in Build-Depends)
render_pkgs=(libavcodec-dev libavformat-dev libavutil-dev libswresample-dev)
# The compilers, which a Debian package build takes from build-essential instead
toolchain_pkgs=(make g++)
# What the program uses at run time beside its libraries: the window's title bar and close
# button on Wayland (the package's Recommends)
runtime_pkgs=(libdecor-0-plugin-1-cairo)
test_pkgs=(
  libgtest-dev libgmock-dev
  xvfb xauth xdotool tmux imagemagick
  python3 python3-xlib
  strace man-db mandoc dbus-x11 git
  clang clang-tidy
  # the sanitizers' and fuzzers' runtime of the installed clang, whichever release it is
  libclang-rt-dev
  libgl1 libglx-mesa0 libgl1-mesa-dri
  emscripten nodejs npm chromium
  # npm reaches its registry over TLS
  ca-certificates
  xterm rxvt-unicode fonts-dejavu-core
  # VTE's terminal, as GNOME's and Xfce's are
  xfce4-terminal
  # the window under a real Wayland compositor, and under a real X window manager's title bars
  weston
  openbox
  # sound servers of the sound tests' own, recorded from their sinks' monitors: PulseAudio, and
  # PipeWire with its session manager, its PulseAudio layer and pw-metadata
  pulseaudio pulseaudio-utils
  pipewire wireplumber pipewire-pulse pipewire-bin
  # the package's own test; the file types it claims, as GLib and Debian's mailcap see them
  desktop-file-utils
  libglib2.0-bin shared-mime-info mailcap
  # the tools that check the render's videos
  ffmpeg
)
web_pkgs=(cmake make g++ hershey-fonts-data emscripten nodejs npm ca-certificates espeak-ng sox)
bench_pkgs=(libbenchmark-dev libxext-dev valgrind espeak-ng sox)
deb_pkgs=(dpkg-dev debhelper fakeroot lintian build-essential)
fresh_pkgs=(mmdebstrap git)

if [ "${1:-}" = --list ]; then
  shift
  for kind in "$@"; do
    declare -n list="${kind}_pkgs"
    printf '%s\n' "${list[@]}"
  done
  exit 0
fi

want=("${build_pkgs[@]}" "${toolchain_pkgs[@]}" "${runtime_pkgs[@]}")
case "${1:-run}" in
  run) ;;
  web) want=("${web_pkgs[@]}") ;;
  test) want+=("${render_pkgs[@]}" "${test_pkgs[@]}" "${deb_pkgs[@]}") ;;
  bench) want+=("${render_pkgs[@]}" "${test_pkgs[@]}" "${bench_pkgs[@]}") ;;
  deb) want+=("${render_pkgs[@]}" "${deb_pkgs[@]}") ;;
  fresh) want=("${fresh_pkgs[@]}") ;;
  *) echo "install-deps.sh: unknown set: $1 (run, test, web, bench, deb, fresh)" >&2; exit 64 ;;
esac

missing=()
for p in "${want[@]}"; do
  # A Node.js installed otherwise (with its own npm) serves as well as Debian's two packages.
  if [ "$p" = npm ] && command -v npm >/dev/null; then continue; fi
  if [ "$p" = nodejs ] && command -v node >/dev/null; then continue; fi
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing the Debian packages this machine lacks: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null && { sudo -n true 2>/dev/null || [ -t 0 ]; }; then
  sudo=(sudo)  # on a terminal sudo asks for the password itself
else
  echo "They need root: apt-get install ${missing[*]}" >&2
  exit 1
fi
[ ${#sudo[@]} -eq 0 ] || sudo -v  # the password, if asked, before apt's output is kept aside
log=$(mktemp /tmp/lumatrel-apt.XXXXXX)
trap 'rm -f "$log"' EXIT
if ! { "${sudo[@]}" apt-get update -qq &&
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"; } >"$log" 2>&1; then
  tail -n 30 "$log" >&2
  echo "apt-get could not install: ${missing[*]}" >&2
  exit 1
fi
