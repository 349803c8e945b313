#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Tries the README's two commands as a newcomer would, on a Debian 12
# (bookworm) or Debian 13 (trixie) root that holds nothing but the minimal
# base system, git and ca-certificates:
#
#   1. ./run.sh            must build the program and, as there is no display,
#                          end with exit status 2 and its message;
#   2. CI=true ./test.sh   must pass.
#
# Both run as root in a chroot on a clone of the repository's current commit
# (only what is committed). The root is built with debootstrap from the
# Debian mirror that apt uses here. It takes long (a few hundred packages and
# the whole test run, sanitizer build and fuzzing included) and is not part of
# the tests.
#
#   sudo tools/check-fresh-machine.sh [bookworm|trixie] [work folder]
#
# The release defaults to bookworm. The work folder (default: a new one
# under /var/tmp) receives the logs; the root inside it is removed at the end
# unless MOVIRA_KEEP_ROOT=1.
# MOVIRA_DEBIAN_MIRROR chooses another mirror; MOVIRA_FRESH_STEPS=run checks
# only the first command; MOVIRA_TEST_STAGES is handed to ./test.sh (for
# example "tests" for the normal stage alone).
set -euo pipefail

repo="$(cd "$(dirname "$0")/.." && pwd)"

if [ "$(id -u)" -ne 0 ]; then
  echo "$0 needs root (debootstrap, mount, chroot)." >&2
  exit 1
fi
. "$repo/tools/lib.sh"
movira_install_missing debootstrap
for tool in debootstrap git unshare chroot; do
  command -v "$tool" >/dev/null 2>&1 || {
    echo "$0 needs $tool." >&2
    exit 1
  }
done

# The mounts live in a mount namespace of their own, so that they vanish with
# this script however it ends, and none of them reaches the rest of the
# machine.
if [ -z "${MOVIRA_FRESH_NAMESPACE:-}" ]; then
  exec env MOVIRA_FRESH_NAMESPACE=1 unshare --mount --propagation private "$0" "$@"
fi

release="${1:-bookworm}"
case "$release" in
  bookworm | trixie) ;;
  *)
    echo "Uso: $0 [bookworm|trixie] [carpeta de trabajo]" >&2
    exit 64
    ;;
esac
work="${2:-$(mktemp -d "/var/tmp/movira-fresh-$release.XXXXXX")}"
mkdir -p "$work"
work="$(cd "$work" && pwd)"
target="$work/root"
steps="${MOVIRA_FRESH_STEPS:-run test}"

mirror="$(movira_debian_mirror)"
security="${mirror%/debian}/debian-security"

log() { printf '[%s] %s\n' "$(date -u +%H:%M:%S)" "$*" | tee -a "$work/summary.txt"; }

mounted=()
cleanup() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount -l "${mounted[$i]}" 2>/dev/null || true
  done
  if [ "${MOVIRA_KEEP_ROOT:-0}" != 1 ] && [ -d "$target" ]; then
    rm -rf --one-file-system "$target"
  fi
}
trap cleanup EXIT

mount_in() { # type source folder [options]
  mkdir -p "$target$3"
  mount -t "$1" ${4:+-o "$4"} "$2" "$target$3"
  mounted+=("$target$3")
}

# Runs a command in the root as a newcomer's shell would: a login's
# environment, nothing inherited from this machine.
in_root() {
  chroot "$target" /usr/bin/env -i HOME=/root TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    "$@"
}

package_count() { in_root dpkg-query -W -f '${Status}\n' | grep -c 'install ok installed'; }

: >"$work/summary.txt"
log "$release, commit $(git -C "$repo" rev-parse HEAD), mirror $mirror, work folder $work"

start=$SECONDS
log "debootstrap --variant=minbase $release"
rm -rf --one-file-system "$target"
debootstrap --variant=minbase --include=git,ca-certificates "$release" "$target" "$mirror" \
  >"$work/debootstrap.log" 2>&1 || {
  tail -n 20 "$work/debootstrap.log" >&2
  log "debootstrap failed"
  exit 1
}
# The sources of an installed Debian: the release, its updates and the
# security archive.
cat >"$target/etc/apt/sources.list" <<EOF
deb $mirror $release main
deb $mirror $release-updates main
deb $security $release-security main
EOF
cp /etc/resolv.conf "$target/etc/resolv.conf"
log "root ready in $((SECONDS - start)) s: $(package_count) packages"

mount_in proc proc /proc
mount_in sysfs sysfs /sys ro
mount_in tmpfs dev /dev mode=0755,size=16m
for node in null:1:3 zero:1:5 full:1:7 random:1:8 urandom:1:9 tty:5:0; do
  IFS=: read -r name major minor <<<"$node"
  mknod -m 666 "$target/dev/$name" c "$major" "$minor"
done
mount_in devpts devpts /dev/pts newinstance,ptmxmode=0666,mode=620
ln -s pts/ptmx "$target/dev/ptmx"
ln -s /proc/self/fd "$target/dev/fd"
mount_in tmpfs shm /dev/shm mode=1777
mount_in tmpfs tmp /tmp mode=1777

git clone --quiet --no-checkout "$repo" "$target/root/movira"
git -C "$target/root/movira" checkout --quiet -B fresh "$(git -C "$repo" rev-parse HEAD)"

status=0
if [[ " $steps " == *" run "* ]]; then
  before=$(package_count)
  start=$SECONDS
  log "./run.sh"
  set +e
  in_root /bin/bash -c 'cd /root/movira && ./run.sh' >"$work/run.log" 2>&1
  code=$?
  set -e
  installed=$(($(package_count) - before))
  log "./run.sh ended with $code after $((SECONDS - start)) s and installed $installed packages"
  if [ "$code" -ne 2 ] || ! grep -q 'pantalla' "$work/run.log"; then
    tail -n 30 "$work/run.log" >&2
    log "FAIL: ./run.sh should build the program and end with 2 and its no-display message"
    status=1
  elif [ -e "$target/root/movira/build/tests" ]; then
    log "FAIL: ./run.sh built the tests"
    status=1
  fi
fi

if [ "$status" -eq 0 ] && [[ " $steps " == *" test "* ]]; then
  before=$(package_count)
  start=$SECONDS
  log "CI=true ./test.sh"
  set +e
  in_root ${MOVIRA_TEST_STAGES:+MOVIRA_TEST_STAGES="$MOVIRA_TEST_STAGES"} \
    /bin/bash -c 'cd /root/movira && CI=true ./test.sh' >"$work/test.log" 2>&1
  code=$?
  set -e
  log "./test.sh ended with $code after $((SECONDS - start)) s and installed $(($(package_count) - before)) more packages"
  grep -E '^=== |tests passed|tests failed|^FAILED' "$work/test.log" | tee -a "$work/summary.txt" || true
  if [ "$code" -ne 0 ]; then
    # What failed, for a reader who sees only this script's output (CI).
    grep -E -A40 '^(FAIL|FAILED|The following tests FAILED)|\*\*\*Failed|\*\*\*Timeout' "$work/test.log" |
      tail -n 400 >&2 || true
    log "FAIL: ./test.sh failed (log: $work/test.log)"
    status=1
  fi
fi

[ "$status" -eq 0 ] && log "PASS" || log "logs in $work"
exit "$status"
