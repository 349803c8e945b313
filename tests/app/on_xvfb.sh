#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a window test on a virtual X server with a window manager and a
# session bus of its own, with Qt's accessibility bridge switched on as a
# screen reader would have it, so that the test sees what the bridge is told.
# Usage: on_xvfb.sh PROGRAM [ARGUMENTS...]
set -euo pipefail

. "$(dirname "$0")/../../tools/lib.sh"

movira_require Xvfb openbox xprop dbus-run-session dbus-send /usr/libexec/at-spi-bus-launcher
movira_work_dir
movira_start_xvfb 1024x768
movira_start_openbox

export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
# The AT-SPI bus (which Qt's bridge waits for) lives as long as the session;
# the test runs in it once the bus has taken its name. The session's shell
# gets tools/lib.sh (as its $0) for the bounded wait.
dbus-run-session -- bash -c '
  . "$0"
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 & bus=$!
  has_bus() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
      string:org.a11y.Bus 2>/dev/null | grep -q "boolean true"
  }
  if ! movira_wait_for 10 "the AT-SPI bus" has_bus; then
    echo "The AT-SPI bus did not start." >&2
    kill $bus 2>/dev/null
    exit 1
  fi
  "$@"; status=$?
  kill $bus 2>/dev/null
  exit $status' "$(cd "$(dirname "$0")/../../tools" && pwd)/lib.sh" "$@"
