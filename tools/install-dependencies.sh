#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages Movira needs, when some are missing. Runs
# apt-get as root, or through sudo.
#
#   install-dependencies.sh run     what building and running the program needs
#   install-dependencies.sh [test]  that and what its tests need
set -euo pipefail

what="${1:-test}"
case "$what" in
  run | test) ;;
  *)
    echo "Uso: $0 [run|test]" >&2
    exit 64
    ;;
esac

# The program: compiler and build tools, Qt, its Spanish texts and the fonts
# that stand in for the window's faces.
run_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-translations-l10n libjpeg62-turbo
  fonts-liberation fonts-dejavu-core
)

# The tests, on top of the program's packages.
test_packages=(
  libgtest-dev
  xvfb xauth
  appstream desktop-file-utils dpkg-dev file lintian
  faketime imagemagick xdotool x11-utils
  dbus at-spi2-core python3-pyatspi
  clang libclang-rt-14-dev
)

packages=("${run_packages[@]}")
[ "$what" = test ] && packages+=("${test_packages[@]}")

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Instalando paquetes: ${missing[*]}" >&2
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "Faltan paquetes (${missing[*]}) y no hay permisos para instalarlos: ejecute como root o instale sudo." >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
