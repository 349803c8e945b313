#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a program on a desktop of its own: a virtual X server with a
# decorating window manager (openbox), as a user's desktop has one, so that
# window placement, activation and real key presses behave as they do there.
# Usage: on_desktop.sh WIDTHxHEIGHT PROGRAM [ARGUMENTS...]
set -euo pipefail
. "$(dirname "$0")/../../tools/lib.sh"

screen="$1"
shift
movira_require Xvfb openbox xprop xdotool
movira_work_dir
movira_start_xvfb "$screen"
unset WAYLAND_DISPLAY
movira_start_openbox

export QT_QPA_PLATFORM=xcb
"$@"
