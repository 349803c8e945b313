#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program as a native Wayland client of its own Weston, nested in
# its own virtual X server. The X server carries the keys that the test types
# with xdotool into Weston, so that they arrive as a user's keys do, with the
# serials a popup grab is checked against (a headless Weston has no keyboard).
# Usage: on_weston.sh SCALE PROGRAM [ARGUMENTS...]
set -euo pipefail
scale="$1"
shift

. "$(dirname "$0")/../../tools/lib.sh"

movira_require Xvfb weston xdotool python3
movira_work_dir
work="$MOVIRA_WORK"
movira_start_xvfb 2048x1600
# The X server only carries the keys: nothing else is to open on it.
x_display="$DISPLAY"
unset DISPLAY

# No panel, no on-screen keyboard, no X server of Weston's own.
cat >"$work/weston.ini" <<EOF
[core]
xwayland=false
[shell]
panel-position=none
[input-method]
path=/bin/true
EOF
socket="wayland-movira-$$"
DISPLAY="$x_display" XDG_RUNTIME_DIR="$work" weston --backend=x11-backend.so --use-pixman \
  --idle-time=0 --width=800 --height=700 --scale="$scale" --socket="$socket" --config="$work/weston.ini" \
  >"$work/weston.log" 2>&1 &
movira_started $!
listening() {
  python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).connect(sys.argv[1])' "$work/$socket" 2>/dev/null
}
if ! movira_wait_for 15 "Weston's socket" listening; then
  echo "Weston did not start:" >&2
  tail -n 20 "$work/weston.log" >&2
  exit 1
fi

# The keys go to the X window under the pointer: Weston's.
DISPLAY="$x_display" xdotool mousemove 400 350

status=0
env QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$socket" XDG_RUNTIME_DIR="$work" \
  MOVIRA_TEST_KEYS_DISPLAY="$x_display" MOVIRA_TEST_SCALE="$scale" "$@" || status=$?
exit "$status"
