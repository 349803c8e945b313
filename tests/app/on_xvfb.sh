#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a window test on a virtual X server with a window manager and a
# session bus of its own, with Qt's accessibility bridge switched on as a
# screen reader would have it, so that the test sees what the bridge is told.
# Usage: on_xvfb.sh PROGRAM [ARGUMENTS...]
set -euo pipefail

. "$(dirname "$0")/../../tools/lib.sh"

movira_require Xvfb openbox dbus-run-session dbus-send /usr/libexec/at-spi-bus-launcher
movira_work_dir
movira_start_xvfb 1024x768

export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
# The window manager and the AT-SPI bus (which Qt's bridge waits for) live as
# long as the session; the test runs in it.
dbus-run-session -- bash -c '
  openbox --sm-disable >/dev/null 2>&1 & wm=$!
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 & bus=$!
  for _ in $(seq 50); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
      string:org.a11y.Bus 2>/dev/null | grep -q "boolean true" && break
    sleep 0.1
  done
  sleep 1 # for the window manager to take over the screen
  "$@"; status=$?
  kill $wm $bus 2>/dev/null
  exit $status' run "$@"
