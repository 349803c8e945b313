#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs tools/screenshots.sh on the program just built: it starts the real
# program on a virtual X server, types into each page, clicks "Calcular",
# waits for each result to appear and closes the window with Escape; it
# fails when the program does not react or ends with an error. Then checks
# the pictures: the window's size, and the light and the dark palette.
#
#   check_screenshots.sh <screenshots.sh> <program> <output dir>
set -euo pipefail

script=$1
program=$2
out=$3

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

rm -rf "$out"
# The virtual server and the window need none of the test settings.
env -u QT_QPA_PLATFORM MOVIRA_EXE="$program" "$script" "$out"

# Mean brightness (0 … 1) of the window's own background left of "Cerrar".
background() {
  convert "$1" -crop 340x20+10+430 +repage -colorspace Gray -format '%[fx:mean]' info:
}

# The IMC page on a desktop scaled to 200 %: the window is twice as large.
size=$(identify -format '%wx%h' "$out/imc-200.png")
[ "$size" = 940x954 ] || fail "$out/imc-200.png is $size, the window at 200 % is 940x954"

for page in fpp fertilidad imc acerca; do
  for shot in "$page" "$page-oscuro"; do
    file="$out/$shot.png"
    [ -f "$file" ] || fail "no $file"
    size=$(identify -format '%wx%h' "$file")
    [ "$size" = 470x477 ] || fail "$file is $size, the window is 470x477"
  done
  light=$(background "$out/$page.png")
  dark=$(background "$out/$page-oscuro.png")
  echo "$page: background $light light, $dark dark"
  awk -v l="$light" -v d="$dark" 'BEGIN { exit !(l > 0.8 && d < 0.25) }' ||
    fail "$page: the window does not follow the palette (light $light, dark $dark)"
done
echo "OK: $out"
