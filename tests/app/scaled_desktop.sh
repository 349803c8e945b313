#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program on a virtual X server whose desktop is scaled the way
# desktop settings scale it: the X resource Xft.dpi (120 is 125 %, 144 is
# 150 %, 192 is 200 %), with openbox managing the windows.
# Usage: scaled_desktop.sh DPI TEST_PROGRAM [test arguments]
set -euo pipefail
dpi=$1
shift

missing=()
for tool in Xvfb xrdb openbox; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Missing ${missing[*]}: run tools/install-dependencies.sh" >&2
  exit 1
fi

work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

# -noreset: without it the server forgets the resources set below as soon
# as xrdb, its only client then, disconnects.
Xvfb -displayfd 3 -screen 0 2000x1400x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  echo "Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(cat "$work/display")"
echo "Xft.dpi: $dpi" | xrdb -nocpp -merge
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
sleep 0.5

export QT_QPA_PLATFORM=xcb
export MOVIRA_TEST_XFT_DPI="$dpi"
unset XAUTHORITY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_ENABLE_HIGHDPI_SCALING QT_SCALE_FACTOR_ROUNDING_POLICY
"$@"
