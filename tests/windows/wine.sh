#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program of the Windows build under Wine; CTest puts it before
# every test program of that build (CMAKE_CROSSCOMPILING_EMULATOR).
#
#   wine.sh LAUNCHER PROGRAM.exe [ARGUMENTS...]
#
# Wine hands a program the Unix environment less every variable whose name
# begins with "QT_"; the test's QT_ variables (QT_QPA_PLATFORM=offscreen, the
# scale) go through LAUNCHER (env_launcher.exe), which sets them on the
# Windows side. The prefix is the one WINEPREFIX names, made by
# tools/windows/wine-prefix.sh, with its wineserver already running.
set -euo pipefail
launcher="$1"
program="$2"
shift 2
: "${WINEPREFIX:?WINEPREFIX must name the prefix the tests run in}"
export WINEDEBUG="${WINEDEBUG:--all}"

# Wine's drive Z: is the Unix root.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
variables=()
while IFS= read -r -d '' entry; do
  [[ "$entry" == QT_* ]] && variables+=("$entry")
done < <(env -0)
# Wine writes the Windows command line from these arguments, quoting where
# needed; the launcher hands on what follows its "--" as it stands.
exec wine "$(windows_path "$launcher")" "${variables[@]}" -- "$(windows_path "$program")" "$@"
