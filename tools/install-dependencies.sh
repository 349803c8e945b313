#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages Movira needs, when some are missing, and for
# the tests generates the locales they run under. Runs apt-get and localedef
# as root, or through sudo.
#
#   install-dependencies.sh run     what building and running the program needs
#   install-dependencies.sh [test]  that and what its tests need
set -euo pipefail
. "$(dirname "$0")/lib.sh"

what="${1:-test}"
case "$what" in
  run | test) ;;
  *)
    echo "Uso: $0 [run|test]" >&2
    exit 64
    ;;
esac

# The program: compiler and build tools, Qt, its Spanish texts, the fonts
# that stand in for the window's faces, and libxcb, through which the window
# asks the X server and its window manager directly.
run_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-translations-l10n libjpeg62-turbo libxcb1-dev
  fonts-liberation fonts-dejavu-core
)

# The tests, on top of the program's packages: virtual X servers with a
# window manager, a Wayland compositor, the real desktops GNOME Shell and
# KWin (headless, with XWayland, Plasma's platform theme, their input,
# screenshot and build tools for the input helper: tools/desktops/), the
# screen reader and its bus, packaging checks and the fuzzers' compiler.
test_packages=(
  libgtest-dev locales
  xvfb xauth openbox x11-xserver-utils x11-utils
  weston qt6-wayland
  gnome-shell gnome-settings-daemon xwayland dbus-daemon pipewire-bin libglib2.0-bin python3-gi gir1.2-glib-2.0
  dconf-gsettings-backend xdg-desktop-portal xdg-desktop-portal-gtk
  kwin-wayland kwin-style-breeze plasma-integration kde-spectacle qtwayland5 libwayland-dev libxkbcommon-dev
  plasma-wayland-protocols procps util-linux
  appstream desktop-file-utils dpkg-dev file lintian
  faketime imagemagick xdotool
  dbus at-spi2-core python3-pyatspi orca
  clang libclang-rt-dev clang-format
)

# The tests read and write numbers and dates under these, as users have them:
# decimal comma (es_ES, es_AR, de_DE), point (es_MX, en_US, ar_EG) and a
# two-byte separator (ps_AF); month names in Spain's regional languages
# (ca_ES, ast_ES, eu_ES, gl_ES, an_ES).
locales=(es_ES.UTF-8 es_MX.UTF-8 es_AR.UTF-8 de_DE.UTF-8 en_US.UTF-8 ar_EG.UTF-8 ps_AF.UTF-8
  ca_ES.UTF-8 ast_ES.UTF-8 eu_ES.UTF-8 gl_ES.UTF-8 an_ES.UTF-8)

packages=("${run_packages[@]}")
[ "$what" = test ] && packages+=("${test_packages[@]}")

movira_install_missing "${packages[@]}"

[ "$what" = test ] || exit 0

# Each missing locale is added to the archive on its own (localedef), so the
# ones already there are left alone, and listed in /etc/locale.gen so that a
# later locale-gen keeps it.
installed="$(locale -a 2>/dev/null | tr '[:upper:]' '[:lower:]' | sed 's/-//g')"
for name in "${locales[@]}"; do
  wanted="$(printf '%s' "$name" | tr '[:upper:]' '[:lower:]' | sed 's/-//g')"
  if ! grep -qx "$wanted" <<<"$installed"; then
    echo "Generando la configuración regional $name" >&2
    if ! grep -qs "^$name UTF-8" /etc/locale.gen; then
      echo "$name UTF-8" | movira_as_root tee -a /etc/locale.gen >/dev/null
    fi
    movira_as_root localedef -i "${name%%.*}" -f UTF-8 "$name"
  fi
done
