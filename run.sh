#!/usr/bin/env bash
# Installs what is missing, builds Movira and starts it.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
"$root/tools/install-dependencies.sh"
"$root/tools/build.sh"
# Without a display that answers, the program itself names the one it could
# not reach, in Spanish and English, and ends with exit code 2.
exec "${MOVIRA_BUILD_DIR:-$root/build}/app/Movira"
