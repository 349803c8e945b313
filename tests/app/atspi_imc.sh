#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs atspi_imc.py against the program on a virtual X server, with a session
# bus of its own (the AT-SPI bus is started from it on demand).
# Usage: atspi_imc.sh MOVIRA_EXECUTABLE VERSION
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../../tools/lib.sh"

movira_require Xvfb dbus-run-session /usr/libexec/at-spi-bus-launcher
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || movira_require python3-pyatspi
movira_work_dir
movira_start_xvfb 1024x768

# A real window on X, with Qt's AT-SPI bridge on whether or not a screen
# reader asked for it.
export QT_QPA_PLATFORM=xcb
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
# The script imports waiting.py from its own folder; no byte-code cache is
# written into the source tree for it.
export PYTHONDONTWRITEBYTECODE=1
dbus-run-session -- /usr/bin/python3 "$here/atspi_imc.py" "$1" "$2"
