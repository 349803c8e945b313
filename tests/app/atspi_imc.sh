#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs atspi_imc.py against the program on a virtual X server, with a session
# bus of its own (the AT-SPI bus is started from it on demand).
# Usage: atspi_imc.sh MOVIRA_EXECUTABLE
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

missing=()
for tool in Xvfb dbus-run-session /usr/libexec/at-spi-bus-launcher; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || missing+=(python3-pyatspi)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Missing ${missing[*]}: run tools/install-dependencies.sh" >&2
  exit 1
fi

# The server picks a free display itself (-displayfd), so that other tests
# running their own servers at the same moment cannot take the same one.
work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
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

# A real window on X, with Qt's AT-SPI bridge on whether or not a screen
# reader asked for it.
export DISPLAY=":$(cat "$work/display")"
export QT_QPA_PLATFORM=xcb
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS XAUTHORITY
dbus-run-session -- /usr/bin/python3 "$here/atspi_imc.py" "$1"
