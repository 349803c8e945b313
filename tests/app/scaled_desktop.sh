#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program on a virtual X server whose desktop is scaled the way
# desktop settings scale it: the X resource Xft.dpi (120 is 125 %, 144 is
# 150 %, 192 is 200 %), with openbox managing the windows.
# Usage: scaled_desktop.sh DPI TEST_PROGRAM [test arguments]
set -euo pipefail
dpi=$1
shift

. "$(dirname "$0")/../../tools/lib.sh"

movira_require Xvfb xrdb openbox xprop
movira_work_dir
# -noreset: without it the server forgets the resources set below as soon
# as xrdb, its only client then, disconnects.
movira_start_xvfb 2000x1400 -noreset
echo "Xft.dpi: $dpi" | xrdb -nocpp -merge
movira_start_openbox

export QT_QPA_PLATFORM=xcb
export MOVIRA_TEST_XFT_DPI="$dpi"
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_ENABLE_HIGHDPI_SCALING QT_SCALE_FACTOR_ROUNDING_POLICY
"$@"
