#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Puts into a Windows release folder the licence of the program and of all
# that the static build links into Movira.exe: Qt, the libraries Qt bundles,
# the MinGW-w64 runtime with winpthreads, and GCC's runtime (libgcc,
# libstdc++, libssp), taken from where Debian keeps them.
#
#   gather-licenses.sh DEST QT_SOURCE_DIR QT_DEBIAN_VERSION
#
# DEST is the release folder; QT_SOURCE_DIR the unpacked Debian qt6-base
# source tree the Qt was built from, whose debian/changelog must name
# QT_DEBIAN_VERSION. tests/windows/check_release.py checks what it writes.
set -euo pipefail

fail() {
  echo "gather-licenses.sh: $*" >&2
  exit 1
}

[ $# -eq 3 ] || fail "usage: gather-licenses.sh DEST QT_SOURCE_DIR QT_DEBIAN_VERSION"
dest=$1
qt=$2
qt_version=$3
repo="$(cd "$(dirname "$0")/../.." && pwd)"

# Debian's runtime packages of the cross compiler. The -dev package holds the
# CRT and libwinpthread.a that -static links in; gcc-mingw-w64-base is where
# every gcc-mingw-w64 package, the runtime too, has its copyright.
# The toolchain's own: its Debian packages' copyright files, in the root it
# runs in (MOVIRA_TOOLCHAIN_ROOT, tools/build-windows.sh's Debian 13 root),
# or on this machine.
toolchain_root="${MOVIRA_TOOLCHAIN_ROOT:-}"
mingw_copyright=$toolchain_root/usr/share/doc/mingw-w64-x86-64-dev/copyright
gcc_copyright=$toolchain_root/usr/share/doc/gcc-mingw-w64-base/copyright
gpl3=/usr/share/common-licenses/GPL-3

for file in "$repo/LICENSE" "$qt/LICENSES/LGPL-3.0-only.txt" "$qt/debian/changelog" \
  "$qt/debian/copyright" "$mingw_copyright" "$gcc_copyright" "$gpl3"; do
  [ -s "$file" ] || fail "$file is missing or empty"
done

# The release must name the source that was really built: a tree of another
# Debian revision may carry other patches.
source_version=$(sed -n '1s/^qt6-base (\([^)]*\)).*/\1/p' "$qt/debian/changelog")
[ "$source_version" = "$qt_version" ] ||
  fail "$qt is qt6-base '${source_version:-?}', not $qt_version"
upstream_version=${qt_version%%+*}
upstream_version=${upstream_version%%-*}

licenses="$dest/licenses"
rm -rf "$licenses"
mkdir -p "$licenses/qt/3rdparty" "$licenses/mingw-w64" "$licenses/gcc"

cp "$repo/LICENSE" "$dest/COPYING.txt"

# Qt is used under the LGPL version 3, which is the GPL version 3 with extra
# permissions, so both texts go with it; Debian's copyright file lists every
# file of the source with its holders.
cp "$qt/LICENSES/LGPL-3.0-only.txt" "$licenses/qt/LGPL-3.0-only.txt"
cp "$qt/LICENSES/GPL-3.0-only.txt" "$licenses/qt/GPL-3.0-only.txt"
cp "$qt/debian/copyright" "$licenses/qt/debian-copyright.txt"

# The LGPL's offer of the library's source: where a user gets the very tree
# this Qt was built from.
cat >"$licenses/qt/SOURCE.txt" <<EOF
Movira lleva dentro, enlazada de forma estática, la biblioteca Qt
$upstream_version (Qt Core, Qt Gui, Qt Widgets y sus complementos de Windows),
compilada a partir del paquete fuente de Debian qt6-base, versión
$qt_version, con los parches de Debian que ese paquete aplica. Ese paquete
fuente está en el archivo de Debian; en un sistema Debian se obtiene con

    apt-get source qt6-base=$qt_version

Qt se distribuye bajo la GNU Lesser General Public License versión 3
(LGPL-3.0-only.txt y GPL-3.0-only.txt en esta carpeta); las bibliotecas de
terceros que Qt incorpora y sus licencias están en 3rdparty/.

Movira statically links Qt $upstream_version (Qt Core, Qt Gui, Qt Widgets and
their Windows plugins), built from Debian's qt6-base source package,
version $qt_version, with the Debian patches that package applies. That
source package is in the Debian archive; on a Debian system

    apt-get source qt6-base=$qt_version

fetches it. Qt is licensed under the GNU Lesser General Public License
version 3 (LGPL-3.0-only.txt and GPL-3.0-only.txt in this folder); the
third-party libraries Qt bundles and their licences are in 3rdparty/.
EOF

# The third-party code that Qt's configuration for this build compiles into
# Qt Core, Qt Gui, Qt Widgets and the Windows platform and image-format
# plugins, by the Id of its qt_attribution.json. Left out: what serves other
# platforms (Android, macOS, Unix, X11, WebAssembly, ARM NEON) or parts this
# build leaves off (network, D-Bus, OpenGL, Vulkan, Qt Test).
qt_components=(
  blake2 doubleconversion easing md4 md5 pcre2 pcre2-sljit rfc6234 sha1
  sha3_endian sha3_keccak siphash tinycbor zlib tika-mimetypes
  unicode-character-database unicode-cldr
  freetype freetype-zlib freetype-bdf freetype-pcf grayraster harfbuzz-ng
  libpng libjpeg md4c icc-srgb-color-profile smooth-scaling-algorithm
  xserverhelper aglfn d3d12memoryallocator rhi-miniengine-d3d12-mipmap
)

# One file per component: what it is and whose, then its own licence files
# and the text of every licence its SPDX expression names that Qt's
# LICENSES/ holds, so that each file stands on its own.
python3 - "$qt" "$licenses/qt/3rdparty" "${qt_components[@]}" <<'EOF'
import glob, json, os, re, sys

qt, out, wanted = sys.argv[1], sys.argv[2], sys.argv[3:]
found = {}
for path in glob.glob(os.path.join(qt, 'src', '**', 'qt_attribution.json'), recursive=True):
    with open(path, encoding='utf-8') as f:
        # Some attributions carry raw tabs inside strings.
        entries = json.loads(f.read(), strict=False)
    for entry in entries if isinstance(entries, list) else [entries]:
        found[entry['Id']] = (os.path.dirname(path), entry)

missing = [name for name in wanted if name not in found]
if missing:
    sys.exit('gather-licenses.sh: no qt_attribution.json names ' + ', '.join(missing))

def read(path):
    with open(path, encoding='utf-8', errors='replace') as f:
        return f.read().strip() + '\n'

for name in wanted:
    folder, entry = found[name]
    head = [entry['Name'], '']
    for key in ('Version', 'Homepage', 'QtUsage', 'LicenseId'):
        if entry.get(key):
            head.append('%s: %s' % (key, ' '.join(str(entry[key]).split())))
    copyright = entry.get('Copyright')
    if isinstance(copyright, list):
        copyright = '\n'.join(copyright)
    if entry.get('CopyrightFile'):
        copyright = read(os.path.join(folder, entry['CopyrightFile']))
    if copyright:
        head += ['', copyright.strip()]
    parts = ['\n'.join(head)]
    files = entry.get('LicenseFiles') or []
    if entry.get('LicenseFile'):
        files = [entry['LicenseFile']]
    for licence in files:
        parts.append(read(os.path.join(folder, licence)))
    for spdx in re.findall(r'[A-Za-z0-9.+-]+', entry['LicenseId']):
        text = os.path.join(qt, 'LICENSES', spdx + '.txt')
        if spdx not in ('AND', 'OR', 'WITH') and os.path.exists(text):
            parts.append('%s:\n\n%s' % (spdx, read(text)))
    with open(os.path.join(out, name + '.txt'), 'w', encoding='utf-8') as f:
        f.write(('\n' + '-' * 72 + '\n\n').join(p.strip() + '\n' for p in parts))
EOF

cp "$mingw_copyright" "$licenses/mingw-w64/copyright.txt"

# winpthreads gets a file of its own: its paragraphs of Debian's copyright
# file and the texts of the licences they name; its test suite, which is not
# in the library, stays out.
python3 - "$mingw_copyright" "$licenses/mingw-w64/winpthreads.txt" <<'EOF'
import re, sys

with open(sys.argv[1], encoding='utf-8') as f:
    paragraphs = re.split(r'\n\s*\n', f.read())
files, texts = [], {}
for paragraph in paragraphs:
    licence = re.search(r'^License: *(\S+)', paragraph, re.M)
    head = paragraph.split('License:')[0]
    if paragraph.startswith('Files:') and 'winpthreads/' in head and 'tests_pthread' not in head:
        files.append(paragraph.strip())
    elif paragraph.startswith('License:') and licence:
        texts[licence.group(1)] = paragraph.strip()
names = []
for paragraph in files:
    name = re.search(r'^License: *(\S+)', paragraph, re.M).group(1)
    if name not in names:
        names.append(name)
if not files:
    sys.exit('gather-licenses.sh: %s says nothing of winpthreads' % sys.argv[1])
with open(sys.argv[2], 'w', encoding='utf-8') as f:
    f.write('winpthreads, the POSIX threads of the MinGW-w64 runtime\n\n')
    f.write('\n\n'.join(files + [texts[n] for n in names if n in texts]) + '\n')
EOF

cp "$gcc_copyright" "$licenses/gcc/copyright.txt"
cp "$gpl3" "$licenses/gcc/GPL-3.txt"
