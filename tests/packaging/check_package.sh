#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from an existing build tree and checks what it
# holds, what it asks for, that the installed tree is one a desktop reads,
# that lintian finds no error or warning in it, and that the packaged program
# starts through its lower-case name with every library it loads provided
# for by the package's dependencies.
#
#   check_package.sh <build dir> <output dir> <version> <Debian revision>
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../../tools/lib.sh"

build=$1
out=$2
version=$3
debian_version=$3-$4
app_id=org.example.Movira

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

rm -rf "$out"
mkdir -p "$out"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 ||
  { cat "$out/cpack.log" >&2; fail "cpack did not build the package"; }

arch=$(dpkg --print-architecture)
deb="$out/movira_${debian_version}_${arch}.deb"
[ -f "$deb" ] || fail "no $deb; cpack made: $(ls "$out")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = movira ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$debian_version" ] || fail "Version is '$(field Version)', the project's is $version, revision $4"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)'"
for name in Maintainer Section Description; do
  [ -n "$(field "$name")" ] || fail "the control file has no $name"
done

# Every file the package installs, and nothing else: no test programs, no
# headers, nothing under /usr/local.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort >"$out/files.txt"
sort >"$out/expected.txt" <<EOF
./usr/bin/Movira
./usr/bin/movira
./usr/share/applications/$app_id.desktop
./usr/share/doc/movira/changelog.Debian.gz
./usr/share/doc/movira/copyright
./usr/share/icons/hicolor/16x16/apps/$app_id.png
./usr/share/icons/hicolor/24x24/apps/$app_id.png
./usr/share/icons/hicolor/256x256/apps/$app_id.png
./usr/share/icons/hicolor/48x48/apps/$app_id.png
./usr/share/icons/hicolor/scalable/apps/$app_id.svg
./usr/share/lintian/overrides/movira
./usr/share/man/es/man1/Movira.1.gz
./usr/share/man/es/man1/movira.1.gz
./usr/share/man/man1/Movira.1.gz
./usr/share/man/man1/movira.1.gz
./usr/share/metainfo/$app_id.metainfo.xml
EOF
diff -u "$out/expected.txt" "$out/files.txt" >&2 || fail "the package's files differ from the list above"

# The libraries come from dpkg-shlibdeps; what Qt and fontconfig load by name
# (Qt's Spanish texts, the cursor library, the fonts) from the explicit list.
depends=$(field Depends)
echo "Depends: $depends"
names=$(sed -e 's/ *([^)]*)//g' -e 's/, */\n/g' <<<"$depends")
# Qt's libraries by the package that holds them on this Debian: libqt6core6
# on Debian 12, libqt6core6t64 since the 64-bit time transition (Debian 13).
qt_packages=()
for library in libQt6Core.so.6 libQt6Gui.so.6 libQt6Widgets.so.6; do
  owner=$(dpkg-query -S "*/$library" 2>/dev/null | head -n 1 | cut -d: -f1)
  [ -n "$owner" ] || fail "no installed package holds $library"
  qt_packages+=("$owner")
done
for package in libc6 libstdc++6 "${qt_packages[@]}" \
  qt6-translations-l10n libxcursor1 fonts-liberation fonts-dejavu-core; do
  grep -Fxq "$package" <<<"$names" || fail "Depends lacks $package"
done
# Each of them is a real package in a version this Debian has.
printf 'Source: movira\n\nPackage: movira\nArchitecture: any\n' >"$out/control"
dpkg-checkbuilddeps -d "$depends" "$out/control" || fail "this system cannot satisfy the package's Depends"

root="$out/root"
dpkg-deb -x "$deb" "$root"
# Stripping must leave the note that carries the version shown on "Acerca".
readelf --notes "$root/usr/bin/Movira" | grep -q 'Movira' ||
  fail "the packaged program lost its version note"
# The menu entry starts a program and shows an icon that the package holds.
entry="$root/usr/share/applications/$app_id.desktop"
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
icon_name=$(sed -n 's/^Icon=//p' "$entry")
[ -x "$root/usr/bin/$exec_name" ] || fail "Exec=$exec_name is not a program in /usr/bin of the package"
for size in 16x16 24x24 48x48 256x256; do
  [ -f "$root/usr/share/icons/hicolor/$size/apps/$icon_name.png" ] || fail "Icon=$icon_name has no $size picture"
done
for size in 16 24 48 256; do
  actual=$(identify -format '%wx%h' "$root/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
  [ "$actual" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $actual"
done
# The desktop entry, the metainfo and the icon as the software centre finds
# them: the launchable entry exists, the icon is in the theme.
appstreamcli validate-tree --no-net --strict --pedantic "$root" || fail "appstreamcli validate-tree rejects the installed tree"
grep -Fxq '  <project_license>GPL-3.0-or-later</project_license>' "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
  fail "the metainfo does not name the licence GPL-3.0-or-later"

# The two names of the program, the two languages of its manual page.
[ "$(readlink "$root/usr/bin/movira")" = Movira ] || fail "/usr/bin/movira is not a link to Movira"
for page in man1/movira.1.gz man1/Movira.1.gz es/man1/movira.1.gz es/man1/Movira.1.gz; do
  zcat "$root/usr/share/man/$page" | grep -q '^\.TH MOVIRA 1 ' || fail "$page is not the manual page movira(1)"
done
while IFS='|' read -r page pattern; do
  zcat "$root/usr/share/man/$page" | grep -q "$pattern" || fail "$page lacks $pattern"
done <<'EOF'
man1/movira.1.gz|^\.SH ENVIRONMENT
man1/movira.1.gz|^\.SH EXIT STATUS
man1/movira.1.gz|^\.BR LC_ALL ", " LC_TIME ", " LC_NUMERIC ", " LANG
man1/movira.1.gz|^\.BR DISPLAY ", " WAYLAND_DISPLAY
es/man1/movira.1.gz|^\.SH ENTORNO
es/man1/movira.1.gz|^\.SH "ESTADO DE SALIDA"
es/man1/movira.1.gz|^\.BR LC_ALL ", " LC_TIME ", " LC_NUMERIC ", " LANG
es/man1/movira.1.gz|^\.BR DISPLAY ", " WAYLAND_DISPLAY
EOF
# The changelog's latest entry is this package's version.
changelog_version=$(zcat "$root/usr/share/doc/movira/changelog.Debian.gz" | sed -n '1s/^movira (\([^)]*\)).*/\1/p')
[ "$changelog_version" = "$debian_version" ] ||
  fail "changelog.Debian's latest entry is '$changelog_version', the package is $debian_version"

# Debian's hardening and stripping, seen in the packaged program itself.
program="$root/usr/bin/Movira"
headers=$(readelf --wide --file-header --program-headers --dynamic --section-headers "$program")
symbols=$(readelf --wide --dyn-syms "$program")
while IFS='|' read -r what where pattern; do
  case $where in
    headers) text=$headers ;;
    symbols) text=$symbols ;;
  esac
  grep -Eq "$pattern" <<<"$text" || fail "the packaged program is not hardened: $what"
done <<'EOF'
position-independent executable|headers|\(FLAGS_1\).* PIE
read-only relocations (relro)|headers|GNU_RELRO
resolved at start (BIND_NOW)|headers|\(FLAGS\).*BIND_NOW
stack protector|symbols|__stack_chk_fail
fortified C library calls|symbols|__[a-z_]+_chk(@|$)
EOF
if grep -Eq '\] \.(comment|note) ' <<<"$headers"; then
  fail "the packaged program keeps a .comment or .note section"
fi

# lintian with every tag it has; an error or a warning fails. What remains at
# the lower levels is explained in the README.
lintian_status=0
lintian --pedantic --display-info --display-experimental --fail-on none "$deb" \
  >"$out/lintian.txt" 2>"$out/lintian.err" || lintian_status=$?
cat "$out/lintian.txt"
[ "$lintian_status" -eq 0 ] || { cat "$out/lintian.err" >&2; fail "lintian did not run (status $lintian_status)"; }
if grep -Eq '^[EW]: ' "$out/lintian.txt"; then
  fail "lintian reports errors or warnings"
fi

# The packaged program started as a person types its name, on a virtual X
# server: the window's class and the default error box's caption are
# "Movira", and every library it has loaded once the window is up belongs to
# a package that its Depends bring in.
movira_work_dir
movira_start_xvfb 1024x768 || fail "Xvfb did not start"
mkdir -p -m 700 "$MOVIRA_WORK/home" "$MOVIRA_WORK/run"
env -i PATH="$PATH" DISPLAY="$DISPLAY" HOME="$MOVIRA_WORK/home" XDG_RUNTIME_DIR="$MOVIRA_WORK/run" \
  LANG=es_MX.UTF-8 QT_QPA_PLATFORM=xcb "$root/usr/bin/movira" 2>"$out/program.log" &
program_pid=$!
movira_started "$program_pid"
window=$(timeout 20 xdotool search --sync --all --onlyvisible --pid "$program_pid" --name '^Quirvel - Ostrivan$' | head -n 1)
[ -n "$window" ] || { cat "$out/program.log" >&2; fail "movira showed no window"; }
class=$(xprop -id "$window" WM_CLASS)
[[ "$class" == *', "Movira"' ]] || fail "started as movira, the window's class is not Movira: $class"

# The libraries mapped now, by package, against the packages that Depends
# brings in with their own dependencies (as installed on this machine).
declare -A wanted=()
read -ra queue <<<"$(sed -e 's/([^)]*)//g' -e 's/[|,]/ /g' <<<"$depends")"
while [ ${#queue[@]} -gt 0 ]; do
  package=${queue[0]%%:*}
  queue=("${queue[@]:1}")
  [ -z "${wanted[$package]:-}" ] || continue
  wanted[$package]=1
  more=$(dpkg-query -W -f '${Depends}, ${Pre-Depends}' "$package" 2>/dev/null) || continue
  read -ra found <<<"$(sed -e 's/([^)]*)//g' -e 's/[|,]/ /g' <<<"$more")"
  queue+=("${found[@]}")
done
missing=()
while read -r library; do
  owner=""
  real=$(readlink -f "$library")
  for path in "$library" "${library#/usr}" "$real" "${real#/usr}"; do
    owner=$(dpkg-query -S "$path" 2>/dev/null | head -n 1 | cut -d: -f1) || owner=""
    [ -z "$owner" ] || break
  done
  if [ -z "$owner" ] || [ -z "${wanted[$owner]:-}" ]; then
    missing+=("$library (${owner:-no package})")
  fi
done < <(awk '$6 ~ /\.so/ { print $6 }' "/proc/$program_pid/maps" | sort -u)
[ ${#missing[@]} -eq 0 ] || fail "libraries loaded at start-up that Depends does not bring in: ${missing[*]}"

# The IMC page with the weight field emptied: "Calcular" raises the
# conversion error, which the default error box shows under the application
# title. What each key needs is seen on the window's picture: rectangles of
# its fixed layout (left top width height), at 96 dots per inch on this X
# server, which sets no Xft.dpi.
status_bar=(0 458 470 19)
tab_strip=(12 46 447 24)
# picture LEFT TOP WIDTH HEIGHT FORMAT: that rectangle of the window.
picture() { import -window "$window" -crop "$3x$4+$1+$2" +repage "$5"; }
digest() { picture "$@" rgb:- | md5sum; }
changed() { [ "$(digest "${@:2}")" != "$1" ]; }
# The status bar, flat while the window is inactive, shows the hint of the
# field with the focus once the window is active: the keys reach the field.
hint_shown() { [ "$(picture "${status_bar[@]}" ppm:- | convert ppm:- -format %k info:)" -gt 1 ]; }
# The pointer off the window, so that no hover changes the picture.
xdotool mousemove 0 0
timeout 20 xdotool windowfocus --sync "$window" || fail "the window did not take the focus"
movira_wait_for 20 "the focused field's hint" hint_shown || fail "the window showed no hint of a focused field"
# Each page in turn; the tab strip shows the new one once the page is built,
# with the focus on its first field.
for page in Fertilidad IMC; do
  before=$(digest "${tab_strip[@]}")
  xdotool key ctrl+Tab
  movira_wait_for 20 "the page $page" changed "$before" "${tab_strip[@]}" || fail "Ctrl+Tab did not show the page $page"
done
# The weight field emptied, Tab to the height field and to "Calcular",
# Enter on it: one batch, as the X server hands the keys to the window in
# order and the page has handled each key before it reads the next (xdotool's
# own 12 ms between them waits for nothing).
xdotool key ctrl+a BackSpace Tab Tab Return
timeout 20 xdotool search --sync --all --onlyvisible --pid "$program_pid" --name '^Movira$' >/dev/null ||
  fail "started as movira, no default error box captioned Movira appeared"
echo "OK: $deb"
