#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a program on a desktop of its own: a virtual X server with a
# decorating window manager (openbox), as a user's desktop has one, so that
# window placement, activation and real key presses behave as they do there.
# Usage: on_desktop.sh WIDTHxHEIGHT PROGRAM [ARGUMENTS...]
set -euo pipefail

screen="$1"
shift

missing=()
for tool in Xvfb openbox xprop xdotool; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Missing ${missing[*]}: run tools/install-dependencies.sh" >&2
  exit 1
fi

work="$(mktemp -d)"
xvfb_pid=""
wm_pid=""
cleanup() {
  for pid in $wm_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

# The server picks a free display itself, so that tests running their own
# servers at the same moment cannot collide.
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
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
unset XAUTHORITY WAYLAND_DISPLAY

# openbox with its stock configuration, its files kept out of the user's home.
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data"
# openbox announces itself on the root window before it handles requests;
# the command given to --startup runs once it does.
openbox --sm-disable --startup "touch '$work/ready'" >"$work/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 150); do
  [ -e "$work/ready" ] && break
  sleep 0.1
done
if [ ! -e "$work/ready" ] || ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
  echo "openbox did not start:" >&2
  cat "$work/openbox.log" >&2
  exit 1
fi

export QT_QPA_PLATFORM=xcb
"$@"
