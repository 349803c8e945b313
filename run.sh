#!/usr/bin/env bash
# Installs what is missing, builds Movira and starts it.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
"$root/tools/install-dependencies.sh"
"$root/tools/build.sh"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Movira se ha compilado, pero no hay pantalla gráfica (DISPLAY y WAYLAND_DISPLAY vacías): no se puede abrir la ventana." >&2
  echo "Movira was built, but there is no graphical display to open its window on." >&2
  exit 2
fi
exec "${MOVIRA_BUILD_DIR:-$root/build}/app/Movira"
