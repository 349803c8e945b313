#!/usr/bin/env bash
# Builds the Debian package from an existing build tree and checks what it
# holds, what it asks for and that the installed tree is one a desktop reads.
#
#   check_package.sh <build dir> <output dir> <version>
set -euo pipefail

build=$1
out=$2
version=$3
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
deb="$out/movira_${version}_${arch}.deb"
[ -f "$deb" ] || fail "no $deb; cpack made: $(ls "$out")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = movira ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', the project's is $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)'"
for name in Maintainer Section Description; do
  [ -n "$(field "$name")" ] || fail "the control file has no $name"
done

# Every file the package installs, and nothing else: no test programs, no
# headers, nothing under /usr/local.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort >"$out/files.txt"
sort >"$out/expected.txt" <<EOF
./usr/bin/Movira
./usr/share/applications/$app_id.desktop
./usr/share/icons/hicolor/16x16/apps/$app_id.png
./usr/share/icons/hicolor/24x24/apps/$app_id.png
./usr/share/icons/hicolor/256x256/apps/$app_id.png
./usr/share/icons/hicolor/48x48/apps/$app_id.png
./usr/share/icons/hicolor/scalable/apps/$app_id.svg
./usr/share/metainfo/$app_id.metainfo.xml
EOF
diff -u "$out/expected.txt" "$out/files.txt" >&2 || fail "the package's files differ from the list above"

# The libraries come from dpkg-shlibdeps, the fonts from the explicit list.
depends=$(field Depends)
echo "Depends: $depends"
names=$(sed -e 's/ *([^)]*)//g' -e 's/, */\n/g' <<<"$depends")
for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 fonts-liberation fonts-dejavu-core; do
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
appstreamcli validate-tree --no-net --strict "$root" || fail "appstreamcli validate-tree rejects the installed tree"
echo "OK: $deb"
