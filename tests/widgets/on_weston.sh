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

socket="wayland-movira-$$"
DISPLAY="$x_display" movira_start_weston "$socket" --backend=x11-backend.so --width=800 --height=700 \
  --scale="$scale"

# The keys go to the X window under the pointer: Weston's.
DISPLAY="$x_display" xdotool mousemove 400 350

status=0
env QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$socket" XDG_RUNTIME_DIR="$work" \
  MOVIRA_TEST_KEYS_DISPLAY="$x_display" MOVIRA_TEST_SCALE="$scale" "$@" || status=$?
exit "$status"
