#!/usr/bin/env bash
# Runs atspi_imc.py against the program on a virtual X server, with a session
# bus of its own (the AT-SPI bus is started from it on demand).
# Usage: atspi_imc.sh MOVIRA_EXECUTABLE
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

missing=()
for tool in xvfb-run dbus-run-session /usr/libexec/at-spi-bus-launcher; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || missing+=(python3-pyatspi)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Missing ${missing[*]}: run tools/install-dependencies.sh" >&2
  exit 1
fi

# A real window on X, with Qt's AT-SPI bridge on whether or not a screen
# reader asked for it.
export QT_QPA_PLATFORM=xcb
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
exec xvfb-run -a -s "-screen 0 1024x768x24" \
  dbus-run-session -- /usr/bin/python3 "$here/atspi_imc.py" "$1"
