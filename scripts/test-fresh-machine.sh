#!/usr/bin/env bash
# The README's promise on a new Debian machine: a minimal root of this machine's release made by
# mmdebstrap (--variant=apt: what a fresh install has, no compilers, no X), this commit cloned into
# it as the README says (apt-get install git make, git clone), then, as root with no standard
# input and no display, `make run` (it installs, builds and starts the program, which ends with
# the no-display message) and `make test`.
#
# The root gets of this machine only what reaching the package registries needs: apt's sources,
# the apt settings that say how to reach them, the local certificate authorities, npm's and pip's
# global settings, the certificate and proxy variables of the environment, and name resolution.
# What the tests need of the kernel (/proc, /sys, /dev, /dev/pts, /dev/shm) is mounted in a mount
# namespace of the run's own, so that it is gone however the run ends; the root is removed after.
#
# FRESH_RUNS=N runs `make test` N times in a row (default 1); FRESH_TARGETS="bench web ..." runs
# those make targets instead of `test`, each on the fresh root as it stands after `make run`;
# FRESH_KEEP=1 keeps the root for a look (unmounted); FRESH_DIR says where the root is made
# (default /var/tmp).
set -euo pipefail
cd "$(dirname "$0")/.."
# The repository itself (a worktree's checkout is only a pointer to it).
repo=$(cd "$(git rev-parse --git-common-dir)" && pwd)
runs=${FRESH_RUNS:-1}
targets=${FRESH_TARGETS:-test}

fail() { echo "test-fresh-machine: $*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || fail "needs root (mmdebstrap, chroot and mounts); run it as root or with sudo"
command -v mmdebstrap >/dev/null || scripts/install-deps.sh fresh >&2 ||
  fail "mmdebstrap is not installed and could not be (apt-get install mmdebstrap)"
command -v unshare >/dev/null || fail "unshare (util-linux) is needed"
commit=$(git rev-parse --verify HEAD 2>/dev/null) || fail "not a git checkout: nothing to clone"

# shellcheck disable=SC1091
. /etc/os-release
suite=${VERSION_CODENAME:-}
[ -n "$suite" ] || fail "no VERSION_CODENAME in /etc/os-release: which Debian release is this?"

# The sources apt uses here, each file as mmdebstrap takes it (pasted into the root's own).
mirrors=()
[ -s /etc/apt/sources.list ] && grep -qE '^[[:space:]]*deb' /etc/apt/sources.list &&
  mirrors+=(/etc/apt/sources.list)
for f in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [ -s "$f" ] && mirrors+=("$f")
done
[ ${#mirrors[@]} -gt 0 ] || fail "apt has no sources on this machine: no mirror to make a root from"

# apt settings of this machine's own (no package ships them) that say how apt reaches its mirror.
aptopts=()
for f in /etc/apt/apt.conf.d/*; do
  [ -f "$f" ] || continue
  dpkg -S "$f" >/dev/null 2>&1 && continue
  grep -qE '^[[:space:]]*Acquire' "$f" && aptopts+=(--aptopt "$f")
done

work=$(mktemp -d "${FRESH_DIR:-/var/tmp}/lumatrel-fresh.XXXXXX")
root=$work/root
runner=
cleanup() {
  local status=$?
  set +e
  # Nothing interrupts the cleaning up.
  trap '' INT TERM HUP
  trap - EXIT
  # unshare waits out SIGTERM and the namespace's first process, as any pid 1, ignores what it
  # has no handler for: SIGKILL ends unshare, it kills that first process, and the kernel the rest.
  if [ -n "$runner" ]; then
    kill -KILL "$runner" 2>/dev/null
    wait "$runner" 2>/dev/null
  fi
  # The root is removed once no process is left in it.
  for _ in $(seq 100); do
    in_use=$(find /proc -maxdepth 2 -name root -lname "$root" 2>/dev/null | head -n 1)
    [ -z "$in_use" ] && break
    sleep 0.1
  done
  # The mounts live in the run's own namespace and end with it; should any show here, they go
  # before anything is removed, and the removal never leaves the root's own file system.
  awk -v r="$root" '$5 == r || index($5, r "/") == 1 { print $5 }' /proc/self/mountinfo |
    sort -r | while read -r m; do umount -l "$m" 2>/dev/null; done
  if [ "${FRESH_KEEP:-0}" = 1 ]; then
    echo "== the root is kept: $root"
  else
    rm -rf --one-file-system "$work"
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

started=$(date +%s)
elapsed() { echo "$(( $(date +%s) - started ))s"; }

echo "== a minimal Debian $suite root (mmdebstrap --variant=apt) in $root"
log=$work/mmdebstrap.log
mmdebstrap --variant=apt --quiet "${aptopts[@]}" \
  --setup-hook='mkdir -p "$1/usr/local/share/ca-certificates"' \
  "$suite" "$root" "${mirrors[@]}" >"$log" 2>&1 ||
  { tail -n 20 "$log" >&2; fail "mmdebstrap could not make a root from this machine's mirror"; }

# How this machine reaches the registries: its own certificate authorities (taken into the store
# when the set-up installs ca-certificates), npm's and pip's global settings, name resolution.
for f in /usr/local/share/ca-certificates/*; do
  [ -f "$f" ] && cp "$f" "$root/usr/local/share/ca-certificates/"
done
for f in /etc/npmrc /usr/etc/npmrc /etc/pip.conf /etc/xdg/pip/pip.conf; do
  if [ -f "$f" ]; then mkdir -p "$root$(dirname "$f")" && cp "$f" "$root$f"; fi
done
for f in /etc/resolv.conf /etc/hosts; do
  [ -f "$f" ] && cp -L "$f" "$root$f"
done

# The environment of a fresh login, with this machine's certificate and proxy variables.
envs=(PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8)
while IFS='=' read -r name _; do
  case $name in
    *CERT* | *CA_BUNDLE* | *CAINFO* | *CA_CERTS* | http_proxy | https_proxy | no_proxy | \
      HTTP_PROXY | HTTPS_PROXY | NO_PROXY | CI) envs+=("$name=${!name}") ;;
  esac
done < <(env)

# Inside: the mounts, then the README's two commands. `make run` is started in a terminal of its
# own (it wants one); with no display it must say so and end, after the whole set-up and build.
inside=$(cat <<'EOF'
set -euo pipefail
root=$1 runs=$2 repo=$3 commit=$4 targets=$5
shift 5
mount -t proc proc "$root/proc"
mount --rbind /sys "$root/sys"
mount --bind /dev "$root/dev"
mount -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts "$root/dev/pts"
mount --bind "$root/dev/pts/ptmx" "$root/dev/ptmx"
mount -t tmpfs -o mode=1777 shm "$root/dev/shm"
in_root() { chroot "$root" /usr/bin/env -i "$@"; }
cd "$root"
# What the README asks of a new machine before its two commands: git and make, then the clone.
echo "== apt-get install git make, git clone"
in_root "$@" sh -c 'apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
  --no-install-recommends git make' </dev/null >"$root/tmp/first-step.log" 2>&1 ||
  { tail -n 20 "$root/tmp/first-step.log" >&2; exit 1; }
mkdir -p "$root/mnt/source"
mount --bind -o ro "$repo" "$root/mnt/source"
in_root "$@" git -c safe.directory='*' clone -q /mnt/source /root/lumatrel </dev/null
umount "$root/mnt/source"
in_root "$@" git -C /root/lumatrel checkout -q --detach "$commit"
echo "   $commit"
echo "== make run (a fresh machine's first run, no display)"
status=0
in_root "$@" script -qec 'cd /root/lumatrel && make run FILE=build/VOICE.VOC' /dev/null \
  </dev/null >"$root/tmp/make-run.log" 2>&1 || status=$?
grep -a 'lumatrel: ' "$root/tmp/make-run.log" | tr -d '\r' || true
if [ "$status" -eq 0 ] || ! grep -q 'cannot open a window' "$root/tmp/make-run.log"; then
  tail -n 40 "$root/tmp/make-run.log" >&2
  echo "make run did not build and start the program as far as no display allows (exit $status)" >&2
  exit 1
fi
for ((run = 1; run <= runs; ++run)); do
  for target in $targets; do
    echo "== make $target ($run of $runs)"
    in_root "$@" sh -c "cd /root/lumatrel && exec make $target" </dev/null
  done
done
EOF
)
unshare --mount --propagation private --pid --fork --kill-child \
  bash -c "$inside" inside "$root" "$runs" "$repo" "$commit" "$targets" "${envs[@]}" &
runner=$!
status=0
wait "$runner" || status=$?
runner=
if [ "$status" -ne 0 ]; then
  echo "== FAILED on a fresh $suite root (exit $status, after $(elapsed))" >&2
  exit "$status"
fi
echo "== make run and make $targets passed on a fresh $suite root in $(elapsed)"
