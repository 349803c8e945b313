#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs orca_speech.py: the program and the Orca screen reader on a virtual X
# server with a window manager, inside a D-Bus session of their own.
# Usage: orca_speech.sh [--late-orca] MOVIRA_EXECUTABLE [TRANSCRIPT_FILE]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
late=()
if [ "${1:-}" = --late-orca ]; then
  late=(--late-orca)
  shift
fi

. "$here/../../tools/lib.sh"

movira_require Xvfb openbox xprop xdotool orca unshare dbus-run-session dbus-send localedef /usr/libexec/at-spi-bus-launcher
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || movira_require python3-pyatspi
movira_work_dir
work="$MOVIRA_WORK"

# Orca and the program speak Spanish as a Spanish user has them; a machine
# without that locale gets it built here, for these processes only.
if ! locale -a 2>/dev/null | grep -qix 'es_ES.utf-\?8'; then
  mkdir -p "$work/locale"
  localedef -i es_ES -f UTF-8 "$work/locale/es_ES.UTF-8"
  export LOCPATH="$work/locale"
fi

movira_start_xvfb 1024x768
movira_start_openbox
export LANG=es_ES.UTF-8 LANGUAGE=es
unset LC_ALL LC_MESSAGES DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
# Orca's settings, caches and runtime files stay in the scratch directory.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/runtime" GSETTINGS_BACKEND=memory
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# The script imports waiting.py from its own folder; no byte-code cache is
# written into the source tree for it.
export PYTHONDONTWRITEBYTECODE=1
dbus-run-session -- /usr/bin/python3 "$here/orca_speech.py" "${late[@]}" "$1" "$work" "${2:-}"
