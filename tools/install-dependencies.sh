#!/usr/bin/env bash
# Installs the Debian 12 packages Movira needs to build, run and test,
# when some are missing. Runs apt-get as root, or through sudo.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-translations-l10n libjpeg62-turbo
  libgtest-dev
  fonts-liberation fonts-dejavu-core
  xvfb xauth
  appstream desktop-file-utils dpkg-dev
  faketime imagemagick xdotool
  dbus at-spi2-core python3-pyatspi
  locales openbox orca
  clang libclang-rt-14-dev
)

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
