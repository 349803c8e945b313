# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian 13 toolchain root of the Windows build, which
# tools/build-windows.sh makes: what its scripts share. Source it:
#
#   movira_enter_root ROOT FOLDER...   mounts /proc, /dev and each FOLDER of this
#                                      machine at the same path inside ROOT, so that
#                                      paths mean the same inside and out; all of
#                                      them taken down when the script ends
#   movira_in_root COMMAND...          runs COMMAND in that root as a login would:
#                                      nothing of this machine's environment

MOVIRA_ROOT=""
MOVIRA_ROOT_MOUNTS=()

movira_leave_root() {
  local i
  for ((i = ${#MOVIRA_ROOT_MOUNTS[@]} - 1; i >= 0; i--)); do
    umount -R -l "${MOVIRA_ROOT_MOUNTS[$i]}" 2>/dev/null || true
  done
  MOVIRA_ROOT_MOUNTS=()
}

movira_enter_root() {
  local folder
  MOVIRA_ROOT="$1"
  shift
  trap movira_leave_root EXIT
  mkdir -p "$MOVIRA_ROOT/proc"
  mount -t proc proc "$MOVIRA_ROOT/proc"
  MOVIRA_ROOT_MOUNTS+=("$MOVIRA_ROOT/proc")
  for folder in /dev "$@"; do
    mkdir -p "$MOVIRA_ROOT$folder"
    mount --rbind "$folder" "$MOVIRA_ROOT$folder"
    MOVIRA_ROOT_MOUNTS+=("$MOVIRA_ROOT$folder")
  done
}

movira_in_root() {
  chroot "$MOVIRA_ROOT" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
}
