#!/usr/bin/env bash
# Installs the Debian 12 packages Movira needs to build, run and test,
# when some are missing, and generates the locales the tests run under.
# Runs apt-get and localedef as root, or through sudo.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-translations-l10n libjpeg62-turbo
  libgtest-dev
  fonts-liberation fonts-dejavu-core
  xvfb xauth openbox x11-xserver-utils
  appstream desktop-file-utils dpkg-dev
  faketime imagemagick xdotool
  dbus at-spi2-core python3-pyatspi
  weston qt6-wayland
  orca
  clang libclang-rt-14-dev
  libxcb1-dev locales openbox x11-utils
)

# The tests read and write numbers and dates under these, as users have them:
# decimal comma (es_ES, es_AR, de_DE), point (es_MX, en_US, ar_EG) and a
# two-byte separator (ps_AF).
locales=(es_ES.UTF-8 es_MX.UTF-8 es_AR.UTF-8 de_DE.UTF-8 en_US.UTF-8 ar_EG.UTF-8 ps_AF.UTF-8)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    echo "Hace falta ser root (o tener sudo) para: $*" >&2
    return 1
  fi
}

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Instalando paquetes: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  as_root apt-get update -qq
  as_root apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Each missing locale is added to the archive on its own (localedef), so the
# ones already there are left alone, and listed in /etc/locale.gen so that a
# later locale-gen keeps it.
installed="$(locale -a 2>/dev/null | tr '[:upper:]' '[:lower:]' | sed 's/-//g')"
for name in "${locales[@]}"; do
  wanted="$(printf '%s' "$name" | tr '[:upper:]' '[:lower:]' | sed 's/-//g')"
  if ! grep -qx "$wanted" <<<"$installed"; then
    echo "Generando la configuración regional $name" >&2
    if ! grep -qs "^$name UTF-8" /etc/locale.gen; then
      echo "$name UTF-8" | as_root tee -a /etc/locale.gen >/dev/null
    fi
    as_root localedef -i "${name%%.*}" -f UTF-8 "$name"
  fi
done
