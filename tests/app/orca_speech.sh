#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs orca_speech.py: the program and the Orca screen reader on a virtual X
# server with a window manager, inside a D-Bus session of their own.
# Usage: orca_speech.sh MOVIRA_EXECUTABLE [TRANSCRIPT_FILE]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

missing=()
for tool in Xvfb openbox xdotool orca dbus-run-session localedef /usr/libexec/at-spi-bus-launcher; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || missing+=(python3-pyatspi)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Missing ${missing[*]}: run tools/install-dependencies.sh" >&2
  exit 1
fi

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

# Orca and the program speak Spanish as a Spanish user has them; a machine
# without that locale gets it built here, for these processes only.
if ! locale -a 2>/dev/null | grep -qix 'es_ES.utf-\?8'; then
  mkdir -p "$work/locale"
  localedef -i es_ES -f UTF-8 "$work/locale/es_ES.UTF-8"
  export LOCPATH="$work/locale"
fi

# The server picks a free display itself (-displayfd), so that other tests
# running their own servers at the same moment cannot take the same one.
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

export DISPLAY=":$(cat "$work/display")"
export LANG=es_ES.UTF-8 LANGUAGE=es
unset LC_ALL LC_MESSAGES DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS XAUTHORITY
# Orca's settings, caches and runtime files stay in the scratch directory.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/runtime" GSETTINGS_BACKEND=memory
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
dbus-run-session -- /usr/bin/python3 "$here/orca_speech.py" "$1" "$work" "${2:-}"
