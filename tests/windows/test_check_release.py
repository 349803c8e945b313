#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Proves that check_release.py tells a good Windows release folder from a
broken one. It builds a small program and two DLLs with MinGW-w64 (one
imported, one delay-loaded), gathers the licences with
tools/windows/gather-licenses.sh, and checks that folder, which has to pass;
then it breaks one thing at a time in a copy of it and checks again: each
broken copy has to fail with exactly the problems it was broken with.

    test_check_release.py QT_SOURCE_DIR QT_DEBIAN_VERSION

Needs g++-mingw-w64-x86-64-posix, gcc-mingw-w64-i686-posix (a 32-bit
program) and binutils-mingw-w64 (windres, dlltool, objcopy).
"""

import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, 'check_release.py')
GATHER = os.path.join(HERE, '..', '..', 'tools', 'windows', 'gather-licenses.sh')

TRIPLET = 'x86_64-w64-mingw32'
CC = TRIPLET + '-gcc-posix'
CXX = TRIPLET + '-g++-posix'
CC32 = 'i686-w64-mingw32-gcc-posix'
HARDENED = ['-Wl,--dynamicbase,--nxcompat,--high-entropy-va']

GOOD_MANIFEST = '''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<assembly xmlns="urn:schemas-microsoft-com:asm.v1" manifestVersion="1.0">
  <assemblyIdentity type="win32" name="Example.Movira" version="1.3.0.1" processorArchitecture="amd64"/>
  <dependency>
    <dependentAssembly>
      <assemblyIdentity type="win32" name="Microsoft.Windows.Common-Controls" version="6.0.0.0"
                        processorArchitecture="*" publicKeyToken="6595b64144ccf1df" language="*"/>
    </dependentAssembly>
  </dependency>
  <trustInfo xmlns="urn:schemas-microsoft-com:asm.v3">
    <security>
      <requestedPrivileges>
        <requestedExecutionLevel level="asInvoker" uiAccess="false"/>
      </requestedPrivileges>
    </security>
  </trustInfo>
  <compatibility xmlns="urn:schemas-microsoft-com:compatibility.v1">
    <application>
      <supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>
    </application>
  </compatibility>
  <application xmlns="urn:schemas-microsoft-com:asm.v3">
    <windowsSettings>
      <dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true/pm</dpiAware>
      <dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2</dpiAwareness>
    </windowsSettings>
  </application>
</assembly>
'''


def dib(size, bits):
    """An icon image as Windows stores most: a bitmap with its AND mask."""
    row = (size * bits + 31) // 32 * 4
    pixel = bytes([40, 120, 200, 255][: bits // 8])
    colour = (pixel * size).ljust(row, b'\0') * size
    mask = b'\0' * ((size + 31) // 32 * 4 * size)
    header = struct.pack(
        '<IiiHHIIiiII', 40, size, 2 * size, 1, bits, 0, len(colour) + len(mask), 0, 0, 0, 0
    )
    return header + colour + mask


def png(size):
    """A 32-bit PNG icon image, the way Windows keeps a 256-pixel one."""

    def chunk(kind, data):
        return (
            struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
        )

    rows = b''.join(b'\0' + b'\x28\x78\xc8\xff' * size for _ in range(size))
    return (
        b'\x89PNG\r\n\x1a\n'
        + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0))
        + chunk(b'IDAT', zlib.compress(rows))
        + chunk(b'IEND', b'')
    )


def ico(images, claimed_bits=None):
    """A .ico file of (size, bits, data) images; claimed_bits, when given,
    is what its directory says of the first image's depth instead."""
    directory = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for i, (size, bits, data) in enumerate(images):
        if i == 0 and claimed_bits:
            bits = claimed_bits
        directory += struct.pack(
            '<BBBBHHII', size % 256, size % 256, 0, 0, 1, bits, len(data), offset
        )
        offset += len(data)
    return directory + b''.join(data for _, _, data in images)


GOOD_IMAGES = [(size, bits, dib(size, bits)) for size in (48, 24, 16) for bits in (32, 24)]
GOOD_ICON = ico(GOOD_IMAGES + [(256, 32, png(256))])


def run(*command, cwd=None):
    result = subprocess.run(command, cwd=cwd, capture_output=True, text=True)
    if result.returncode:
        sys.exit('%s failed:\n%s%s' % (' '.join(command), result.stdout, result.stderr))


class Builder:
    """Builds the sample program and DLLs in a scratch folder."""

    def __init__(self, scratch):
        self.scratch = scratch
        self.count = 0
        os.mkdir(scratch)
        self.source('helper.c', '__attribute__((dllexport)) int helper_value(void) { return 1; }\n')
        self.source('late.c', '__attribute__((dllexport)) int late_value(void) { return 2; }\n')
        self.source('late.def', 'LIBRARY late.dll\nEXPORTS\nlate_value\n')
        run(
            TRIPLET + '-dlltool',
            '--input-def',
            'late.def',
            '--output-delaylib',
            'liblate.a',
            '--dllname',
            'late.dll',
            cwd=scratch,
        )

    def source(self, name, text):
        with open(os.path.join(self.scratch, name), 'w') as f:
            f.write(text)
        return name

    def new_folder(self):
        self.count += 1
        folder = os.path.join(self.scratch, 'out%d' % self.count)
        os.mkdir(folder)
        return folder

    def dll(self, name, link=HARDENED, strip=True, debug=False):
        """helper.dll or late.dll, with an import library for the first."""
        out = os.path.join(self.new_folder(), name + '.dll')
        run(
            CC,
            '-O2',
            *(['-s'] if strip else []),
            *(['-g'] if debug else []),
            *link,
            '-shared',
            name + '.c',
            '-o',
            out,
            '-Wl,--out-implib,lib%s.dll.a' % name,
            cwd=self.scratch
        )
        return out

    def program(
        self,
        icon=GOOD_ICON,
        icon_name='MAINICON',
        manifest=GOOD_MANIFEST,
        fixed=('1.3.0.1', '1.3.0.0'),
        strings=None,
        link=HARDENED,
        strip=True,
        imports=(),
        compiler=CC,
        name='Movira.exe',
    ):
        """The main program: it imports helper.dll, delay-loads late.dll, waits
        through an API set (api-ms-win-core-synch) and imports each
        (DLL, function) of imports, with the resources given (None leaves
        one out)."""
        folder = self.new_folder()
        rc = []
        if icon is not None:
            with open(os.path.join(folder, 'app.ico'), 'wb') as f:
                f.write(icon)
            rc.append('%s ICON "app.ico"' % icon_name)
        if manifest is not None:
            with open(os.path.join(folder, 'app.manifest'), 'w') as f:
                f.write(manifest)
            rc.append('1 24 "app.manifest"')
        if fixed is not None:
            file_text, product_text = strings or fixed
            rc.append(
                VERSION_RC
                % (fixed[0].replace('.', ','), fixed[1].replace('.', ','), file_text, product_text)
            )
        libraries = []
        for dll, function in imports:
            definition = self.source(
                '%s.def' % function, 'LIBRARY %s\nEXPORTS\n%s\n' % (dll, function)
            )
            run(
                TRIPLET + '-dlltool',
                '--input-def',
                definition,
                '--output-lib',
                'lib%s.a' % function,
                cwd=self.scratch,
            )
            libraries.append(os.path.join(self.scratch, 'lib%s.a' % function))
        declarations = ''.join('__attribute__((dllimport)) int %s(void);\n' % f for _, f in imports)
        calls = ''.join(' + %s()' % f for _, f in imports)
        self.source('main.c', MAIN_C % (declarations, calls))
        out = os.path.join(folder, name)
        command = [
            compiler,
            '-O2',
            *(['-s'] if strip else []),
            *link,
            '-mwindows',
            os.path.join(self.scratch, 'main.c'),
            '-o',
            out,
        ]
        if compiler == CC:
            self.dll('helper')
            with open(os.path.join(folder, 'app.rc'), 'w') as f:
                f.write('#include <winver.h>\n' + '\n'.join(rc) + '\n')
            run(TRIPLET + '-windres', '-O', 'coff', '-o', 'app.o', 'app.rc', cwd=folder)
            command += [
                os.path.join(folder, 'app.o'),
                '-L' + self.scratch,
                '-lhelper',
                os.path.join(self.scratch, 'liblate.a'),
                *libraries,
                '-lsynchronization',
            ]
        else:
            # Another architecture's program: no resources, no DLLs of ours.
            command.append('-DPLAIN')
        run(*command)
        return out


MAIN_C = '''#define _WIN32_WINNT 0x0A00
#include <windows.h>
#ifdef PLAIN
int main(void) { return 0; }
#else
__attribute__((dllimport)) int helper_value(void);
__attribute__((dllimport)) int late_value(void);
%s
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR line, int show)
{
    LONG value = 0, other = 1;
    WaitOnAddress(&value, &other, sizeof value, 0);
    return helper_value() + late_value()%s + (LoadIconA(instance, "MAINICON") != NULL);
}
#endif
'''

VERSION_RC = '''VS_VERSION_INFO VERSIONINFO
FILEVERSION %s
PRODUCTVERSION %s
FILEOS VOS_NT_WINDOWS32
FILETYPE VFT_APP
BEGIN
  BLOCK "StringFileInfo"
  BEGIN
    BLOCK "0c0a04b0"
    BEGIN
      VALUE "FileDescription", "Calculadora"
      VALUE "FileVersion", "%s"
      VALUE "OriginalFilename", "Movira.exe"
      VALUE "ProductName", "Movira"
      VALUE "ProductVersion", "%s"
    END
  END
  BLOCK "VarFileInfo"
  BEGIN
    VALUE "Translation", 0x0c0a, 1200
  END
END'''


def changed(text, old, new):
    """text with old replaced by new; a case whose change matched nothing
    would test the good folder again."""
    if old not in text:
        raise AssertionError('"%s" is not in the text to change' % old)
    return text.replace(old, new)


def manifest(old, new):
    return changed(GOOD_MANIFEST, old, new)


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__)
    qt_source, qt_version = argv
    scratch = tempfile.mkdtemp(prefix='check_release.')
    try:
        return run_cases(scratch, qt_source, qt_version)
    finally:
        shutil.rmtree(scratch)


def run_cases(scratch, qt_source, qt_version):
    build = Builder(os.path.join(scratch, 'build'))
    good = os.path.join(scratch, 'good')
    os.mkdir(good)
    shutil.copy(build.program(), good)
    shutil.copy(build.dll('helper'), good)
    shutil.copy(build.dll('late'), good)
    run('bash', GATHER, good, qt_source, qt_version)
    with open(os.path.join(qt_source, 'LICENSES', 'GPL-2.0-only.txt')) as f:
        gpl2 = f.read()
    with open(os.path.join(good, 'licenses', 'qt', '3rdparty', 'libpng.txt')) as f:
        libpng = f.read()
    with open(os.path.join(good, 'COPYING.txt')) as f:
        gpl3 = f.read()
    with open(os.path.join(good, 'licenses', 'qt', 'SOURCE.txt')) as f:
        source = f.read()

    def program(**options):
        return lambda folder: shutil.copy(build.program(**options), folder)

    def dll(name, **options):
        return lambda folder: shutil.copy(build.dll(name, **options), folder)

    def remove(name):
        return lambda folder: os.remove(os.path.join(folder, name))

    def write(name, text):
        def change(folder):
            with open(os.path.join(folder, *name.split('/')), 'w') as f:
                f.write(text)

        return change

    def strip_relocations(name):
        def change(folder):
            path = os.path.join(folder, name)
            run(TRIPLET + '-objcopy', '--remove-section=.reloc', path, path)

        return change

    versions = ['--file-version', '1.3.0.1', '--product-version', '1.3.0.0']
    exe = r'Movira\.exe: '
    man = exe + r'the manifest '
    ver = exe + r'the version resource '
    # name | how the good folder is broken | options | what each line of the
    # report says (every line matches one, each matches a line)
    cases = [
        ('good folder', None, versions, []),
        ('good folder, versions taken from the resource', None, [], []),
        (
            'imported DLL not shipped',
            remove('helper.dll'),
            versions,
            [exe + r'imports helper\.dll, which is neither in the folder nor a DLL of Windows'],
        ),
        (
            'delay-loaded DLL not shipped',
            remove('late.dll'),
            versions,
            [exe + r'delay-loads late\.dll, which is neither'],
        ),
        (
            'DLL that Wine has and Windows lacks',
            program(imports=[('wined3d.dll', 'wined3d_mutex_lock')]),
            versions,
            [exe + r'imports wined3d\.dll, which is neither'],
        ),
        (
            'optional API set',
            program(imports=[('ext-ms-win-ntuser-window-l1-1-0.dll', 'window_probe')]),
            versions,
            [exe + r'imports ext-ms-win-ntuser-window-l1-1-0\.dll, which is neither'],
        ),
        (
            'C++ runtime DLLs of a build without -static',
            lambda folder: shutil.copy(cxx_tool(build), folder),
            versions,
            [r'tool\.exe: imports libgcc_s_seh-1\.dll', r'tool\.exe: imports libstdc\+\+-6\.dll'],
        ),
        (
            'program without ASLR',
            program(link=['-Wl,--disable-dynamicbase,--nxcompat']),
            versions,
            [
                exe
                + r'the optional header lacks DYNAMIC_BASE \(ASLR\), HIGH_ENTROPY_VA \(64-bit ASLR\)$'
            ],
        ),
        (
            'DLL without DEP',
            dll('helper', link=['-Wl,--dynamicbase,--disable-nxcompat,--high-entropy-va']),
            versions,
            [r'helper\.dll: the optional header lacks NX_COMPAT \(DEP\)$'],
        ),
        (
            'DLL without 64-bit ASLR',
            dll('late', link=['-Wl,--dynamicbase,--nxcompat,--disable-high-entropy-va']),
            versions,
            [r'late\.dll: the optional header lacks HIGH_ENTROPY_VA \(64-bit ASLR\)$'],
        ),
        (
            'relocations stripped',
            strip_relocations('Movira.exe'),
            versions,
            [exe + r'has no relocation table'],
        ),
        (
            '32-bit program',
            program(compiler=CC32, name='tool32.exe', link=['-Wl,--dynamicbase,--nxcompat']),
            versions,
            [
                r'tool32\.exe: built for i386, not AMD64',
                r'tool32\.exe: the optional header lacks HIGH_ENTROPY_VA',
            ],
        ),
        # MinGW-w64's start-up objects carry DWARF, so even a program built
        # without -g has debug sections until it is stripped.
        (
            'program not stripped',
            program(strip=False),
            versions,
            [
                exe + r'not stripped: a COFF symbol table of \d+ symbols',
                exe + r'not stripped: debug sections \.debug_\w+',
            ],
        ),
        (
            'DLL with debug information',
            dll('helper', strip=False, debug=True),
            versions,
            [
                r'helper\.dll: not stripped: a COFF symbol table',
                r'helper\.dll: not stripped: debug sections \.debug_\w+(, \.debug_\w+)*$',
            ],
        ),
        ('no icon', program(icon=None), versions, [exe + r'no icon group named MAINICON']),
        (
            'icon under another name',
            program(icon_name='IDI_ICON1'),
            versions,
            [exe + r'no icon group named MAINICON'],
        ),
        (
            'icon of 32-bit images only',
            program(icon=ico([i for i in GOOD_IMAGES if i[1] == 32])),
            versions,
            [
                exe
                + r'icon MAINICON lacks the images 48x48 in 24 bits, 24x24 in 24 bits, 16x16 in 24 bits$'
            ],
        ),
        (
            "icon whose directory is wrong about an image",
            program(icon=ico(GOOD_IMAGES, claimed_bits=24)),
            versions,
            [
                exe + r'icon MAINICON image 1 \(48x48, 24 bits\): its own header says 32 bits$',
                exe + r'icon MAINICON lacks the images 48x48 in 32 bits$',
            ],
        ),
        (
            'no manifest',
            program(manifest=None),
            versions,
            [man[: -len('the manifest ')] + r'no manifest'],
        ),
        (
            'manifest not well-formed',
            program(manifest=manifest('</assembly>', '')),
            versions,
            [man + r'is no well-formed XML'],
        ),
        (
            'manifest without namespaces',
            program(
                manifest=manifest(' xmlns="urn:schemas-microsoft-com:asm.v1"', '').replace(
                    ' xmlns="urn:schemas-microsoft-com:asm.v3"', ''
                )
            ),
            versions,
            [
                man + r'is no <assembly',
                man + r'does not depend on Microsoft\.Windows\.Common-Controls',
                man + r'has requestedExecutionLevel nowhere',
                man + r'has dpiAwareness nowhere',
                man + r'has dpiAware nowhere',
            ],
        ),
        (
            'dpiAwareness in the 2005 namespace',
            program(
                manifest=manifest(
                    'dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016',
                    'dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2005',
                )
            ),
            versions,
            [
                man
                + r'puts dpiAwareness in the namespace http://schemas\.microsoft\.com/SMI/2005/WindowsSettings,'
                r' where Windows ignores it'
            ],
        ),
        (
            'dpiAwareness PerMonitor',
            program(manifest=manifest('>PerMonitorV2<', '>PerMonitor, PerMonitorV2<')),
            versions,
            [man + r'has dpiAwareness PerMonitor, not PerMonitorV2'],
        ),
        (
            'dpiAware without per-monitor',
            program(manifest=manifest('>true/pm<', '>true<')),
            versions,
            [man + r'has dpiAware true, not true/pm'],
        ),
        (
            'asks for administrator rights',
            program(manifest=manifest('"asInvoker"', '"requireAdministrator"')),
            versions,
            [man + r'has requestedExecutionLevel requireAdministrator, not one "asInvoker"'],
        ),
        (
            'asks for UI access',
            program(manifest=manifest('uiAccess="false"', 'uiAccess="true"')),
            versions,
            [man + r'asks for uiAccess'],
        ),
        (
            'Common Controls 5',
            program(manifest=manifest('version="6.0.0.0"', 'version="5.82.0.0"')),
            versions,
            [man + r'names Microsoft\.Windows\.Common-Controls without version="6\.0\.0\.0"$'],
        ),
        (
            'Windows 7 only',
            program(
                manifest=manifest(
                    '8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a', '35138b9a-5d96-4fbd-8e2d-a2440225f93a'
                )
            ),
            versions,
            [man + r'has no supportedOS \{8e0f7a12'],
        ),
        ('no version resource', program(fixed=None), versions, [exe + r'no version resource']),
        (
            'other file version asked',
            None,
            ['--file-version', '1.3.0.2', '--product-version', '1.3.0.0'],
            [
                ver + r'has the fixed file version 1\.3\.0\.1, not 1\.3\.0\.2',
                ver
                + r'says FileVersion "1\.3\.0\.1" in its string table 0c0a04b0, not "1\.3\.0\.2"',
            ],
        ),
        (
            'version texts that disagree with the numbers',
            program(strings=('1.3.0.1', '1.3')),
            [],
            [ver + r'says ProductVersion "1\.3" in its string table 0c0a04b0, not "1\.3\.0\.0"'],
        ),
        (
            'main program missing',
            None,
            versions + ['--main', 'Otro.exe'],
            [r'Otro\.exe: missing, the main program'],
        ),
        ('program licence missing', remove('COPYING.txt'), versions, [r'COPYING\.txt: missing']),
        (
            'program licence cut short',
            write('COPYING.txt', gpl3[: len(gpl3) // 2]),
            versions,
            [
                r'COPYING\.txt: is not the program\'s licence, the GPL version 3: no "END OF TERMS AND CONDITIONS"'
            ],
        ),
        (
            'licence empty',
            write('licenses/qt/3rdparty/zlib.txt', '\n'),
            versions,
            [r'licenses/qt/3rdparty/zlib\.txt: empty'],
        ),
        (
            'Qt under the GPL 2 instead of the LGPL 3',
            write('licenses/qt/LGPL-3.0-only.txt', gpl2),
            versions,
            [r'licenses/qt/LGPL-3\.0-only\.txt: is not Qt\'s licence, the LGPL version 3'],
        ),
        (
            "zlib's file holds libpng's licence",
            write('licenses/qt/3rdparty/zlib.txt', libpng),
            versions,
            [r'licenses/qt/3rdparty/zlib\.txt: is not the licence of zlib'],
        ),
        (
            'Qt source not named',
            write('licenses/qt/SOURCE.txt', changed(source, 'apt-get source', 'apt-get')),
            versions,
            [
                r'licenses/qt/SOURCE\.txt: is not where the source .*: no "apt-get source qt6-base=VERSION"$'
            ],
        ),
        (
            'winpthreads licence missing',
            remove('licenses/mingw-w64/winpthreads.txt'),
            versions,
            [r'licenses/mingw-w64/winpthreads\.txt: missing'],
        ),
    ]

    passed = failed = 0
    for name, breaking, options, expected in cases:
        folder = os.path.join(scratch, 'case')
        shutil.rmtree(folder, ignore_errors=True)
        shutil.copytree(good, folder)
        if breaking:
            breaking(folder)
        result = subprocess.run(
            [sys.executable, CHECK, folder, *options], capture_output=True, text=True
        )
        lines = result.stdout.splitlines()
        wrong = []
        if expected:
            if result.returncode != 1:
                wrong.append('exit status %d, not 1' % result.returncode)
            wrong += [
                'unexpected: ' + line
                for line in lines
                if not any(re.search(pattern, line) for pattern in expected)
            ]
            wrong += [
                'no line says: ' + pattern
                for pattern in expected
                if not any(re.search(pattern, line) for line in lines)
            ]
        elif result.returncode != 0 or lines != ['%s: every check passes' % folder]:
            wrong.append('exit status %d and %s' % (result.returncode, lines or 'no output'))
        if wrong:
            failed += 1
            print('FAIL: %s\n    %s\n%s' % (name, '\n    '.join(wrong), result.stderr), end='')
        else:
            passed += 1
            print('ok: %s%s' % (name, ''.join('\n    ' + line for line in lines)))
    print('%d passed, %d failed' % (passed, failed))
    return 1 if failed else 0


def cxx_tool(build):
    """A C++ program linked the default way, against MinGW's runtime DLLs."""
    out = os.path.join(build.new_folder(), 'tool.exe')
    # An exception thrown pulls in libgcc's unwinder, std::string libstdc++.
    source = build.source(
        'tool.cpp',
        '''#include <stdexcept>
#include <string>
int main(int count, char **)
{
    try {
        if (count > 5)
            throw std::runtime_error("many");
    } catch (const std::exception &) {
        return 3;
    }
    return std::to_string(count).size();
}
''',
    )
    run(CXX, '-O2', '-s', *HARDENED, source, '-o', out, cwd=build.scratch)
    return out


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
