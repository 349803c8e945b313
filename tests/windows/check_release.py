#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks a Windows release folder of Movira, the folder that is zipped or
installed as it is, and prints one line for each problem found.

    check_release.py FOLDER [--main Movira.exe] [--file-version X]
                     [--product-version Y]

Every .exe and .dll of the folder:
  - finds each DLL it imports, through its import table and its delay-load
    imports, in the folder or among the DLLs that Windows 10 and 11 ship;
  - asks for ASLR (DYNAMIC_BASE, HIGH_ENTROPY_VA) and DEP (NX_COMPAT), keeps
    its relocations, and is built for AMD64;
  - is stripped: no COFF symbol table, no debug sections.
The main program carries the icon MAINICON (48, 24 and 16 pixels, each in 24
and 32 bits), its manifest and a version resource whose versions are the
ones given. And the licences of the program, of Qt and of what Qt bundles,
of the MinGW-w64 runtime, winpthreads and GCC's runtime are there, each the
text it claims to be (as tools/windows/gather-licenses.sh puts them).

Exit status 0 when everything passes, 1 when something does not, 2 on a
wrong command line. Only Python's standard library is needed: the PE files
are read here, never run, so that no DLL that only Wine has can pass.
"""

import argparse
import os
import re
import struct
import sys
import xml.etree.ElementTree as ElementTree

# The DLLs a Qt program built with MinGW-w64 may import that every Windows 10
# and 11 has in System32, as Microsoft's API documentation names them (the
# "DLL" of each function's page). Wine's own extras, the Visual C++
# redistributables (msvcp140, vcruntime140) and MinGW's runtime DLLs are not
# here on purpose: a program that imports one of them must ship it.
WINDOWS_DLLS = frozenset(
    name.lower()
    for name in (
        # The kernel, the C runtimes of the system, and the base services.
        'kernel32.dll',
        'kernelbase.dll',
        'ntdll.dll',
        'msvcrt.dll',
        'ucrtbase.dll',
        'advapi32.dll',
        'sechost.dll',
        'rpcrt4.dll',
        'psapi.dll',
        'dbghelp.dll',
        'version.dll',
        'userenv.dll',
        'wtsapi32.dll',
        'powrprof.dll',
        # Windows, drawing, input and the shell.
        'user32.dll',
        'gdi32.dll',
        'msimg32.dll',
        'usp10.dll',
        'imm32.dll',
        'comctl32.dll',
        'comdlg32.dll',
        'shell32.dll',
        'shlwapi.dll',
        'shcore.dll',
        'uxtheme.dll',
        'dwmapi.dll',
        'propsys.dll',
        'winmm.dll',
        'winspool.drv',
        'oleacc.dll',
        'uiautomationcore.dll',
        'hid.dll',
        'setupapi.dll',
        'cfgmgr32.dll',
        # COM.
        'ole32.dll',
        'oleaut32.dll',
        'combase.dll',
        # Graphics: Direct3D, DXGI, Direct2D, DirectWrite, DirectComposition,
        # the HLSL compiler that Windows 8.1 and later carry, OpenGL's loader.
        'd3d9.dll',
        'd3d11.dll',
        'd3d12.dll',
        'dxgi.dll',
        'd2d1.dll',
        'dwrite.dll',
        'dcomp.dll',
        'd3dcompiler_47.dll',
        'dxva2.dll',
        'opengl32.dll',
        # Networking, security and accounts.
        'ws2_32.dll',
        'mswsock.dll',
        'iphlpapi.dll',
        'dnsapi.dll',
        'winhttp.dll',
        'wininet.dll',
        'wldap32.dll',
        'normaliz.dll',
        'netapi32.dll',
        'mpr.dll',
        'secur32.dll',
        'sspicli.dll',
        'crypt32.dll',
        'bcrypt.dll',
        'ncrypt.dll',
        'authz.dll',
    )
)

# API sets: names the loader maps through the system's schema to the DLL that
# implements them, the Universal CRT's api-ms-win-crt-* among them. Only the
# "api-" sets, which every Windows 10 and 11 resolves; the "ext-" ones may be
# absent from an edition.
WINDOWS_API_SET = re.compile(r'api-ms-win-[a-z0-9-]+-l\d+-\d+-\d+\.dll', re.IGNORECASE)

# What a DLL's file name may be, as a delay-load descriptor names it.
DLL_NAME = re.compile(r'[A-Za-z0-9_.+-]{1,200}\.(dll|drv)', re.IGNORECASE)

MACHINE_AMD64 = 0x8664
MACHINES = {0x14C: 'i386', 0x8664: 'AMD64', 0x1C4: 'ARMv7', 0xAA64: 'ARM64'}

# DllCharacteristics of the optional header.
HIGH_ENTROPY_VA = 0x0020
DYNAMIC_BASE = 0x0040
NX_COMPAT = 0x0100
SECURITY_FLAGS = (
    (DYNAMIC_BASE, 'DYNAMIC_BASE (ASLR)'),
    (HIGH_ENTROPY_VA, 'HIGH_ENTROPY_VA (64-bit ASLR)'),
    (NX_COMPAT, 'NX_COMPAT (DEP)'),
)
IMAGE_FILE_RELOCS_STRIPPED = 0x0001

DIR_IMPORT, DIR_RESOURCE, DIR_BASERELOC, DIR_DELAY_IMPORT = 1, 2, 5, 13
RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24

ICON_NAME = 'MAINICON'
ICON_IMAGES = [(size, bits) for size in (48, 24, 16) for bits in (24, 32)]

ASM_V1 = 'urn:schemas-microsoft-com:asm.v1'
ASM_V2 = 'urn:schemas-microsoft-com:asm.v2'
ASM_V3 = 'urn:schemas-microsoft-com:asm.v3'
COMPATIBILITY = 'urn:schemas-microsoft-com:compatibility.v1'
SETTINGS_2005 = 'http://schemas.microsoft.com/SMI/2005/WindowsSettings'
SETTINGS_2016 = 'http://schemas.microsoft.com/SMI/2016/WindowsSettings'
WINDOWS_10_GUID = '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}'
COMMON_CONTROLS = 'Microsoft.Windows.Common-Controls'
COMMON_CONTROLS_TOKEN = '6595b64144ccf1df'


class PeError(Exception):
    """The file is not a PE image this script can read."""


class PeImage:
    """The parts of a PE image (a Windows .exe or .dll) the checks read."""

    def __init__(self, path):
        with open(path, 'rb') as f:
            self.data = f.read()
        data = self.data
        if len(data) < 64 or data[:2] != b'MZ':
            raise PeError('no MZ header')
        pe = self._u32(0x3C)
        if data[pe : pe + 4] != b'PE\0\0':
            raise PeError('no PE signature')
        (
            self.machine,
            sections,
            _,
            self.symbol_table,
            self.symbol_count,
            optional_size,
            self.characteristics,
        ) = self._unpack('<HHIIIHH', pe + 4)
        optional = pe + 24
        self.magic = self._u16(optional)
        if self.magic == 0x20B:  # PE32+
            self.image_base = self._unpack('<Q', optional + 24)[0]
            directories = optional + 112
        elif self.magic == 0x10B:  # PE32
            self.image_base = self._u32(optional + 28)
            directories = optional + 96
        else:
            raise PeError('unknown optional header magic %#x' % self.magic)
        self.image_size = self._u32(optional + 56)
        self.headers_size = self._u32(optional + 60)
        self.dll_characteristics = self._u16(optional + 70)
        count = min(self._u32(directories - 4), 16)
        self.directories = [self._unpack('<II', directories + 8 * i) for i in range(count)]
        self.directories += [(0, 0)] * (16 - count)
        self.sections = []
        table = optional + optional_size
        for i in range(sections):
            raw_name, vsize, va, raw_size, raw_offset = self._unpack('<8sIIII', table + 40 * i)
            self.sections.append((self._section_name(raw_name), va, vsize, raw_offset, raw_size))

    def _unpack(self, fmt, offset):
        try:
            return struct.unpack_from(fmt, self.data, offset)
        except struct.error:
            raise PeError('truncated at offset %#x' % offset) from None

    def _u16(self, offset):
        return self._unpack('<H', offset)[0]

    def _u32(self, offset):
        return self._unpack('<I', offset)[0]

    def _section_name(self, raw):
        name = raw.rstrip(b'\0').decode('ascii', 'replace')
        # GNU ld writes names longer than eight characters (.debug_info and the
        # like) as "/offset" into the COFF string table after the symbols.
        if re.fullmatch(r'/\d+', name) and self.symbol_table:
            start = self.symbol_table + 18 * self.symbol_count + int(name[1:])
            end = self.data.find(b'\0', start)
            if start < len(self.data) and end > start:
                name = self.data[start:end].decode('ascii', 'replace')
        return name

    def offset(self, rva):
        """The file offset of an RVA, and how many bytes the file holds from there."""
        for _, va, vsize, raw_offset, raw_size in self.sections:
            if va <= rva < va + max(vsize, raw_size):
                return raw_offset + rva - va, max(0, raw_size - (rva - va))
        if rva < self.headers_size:
            return rva, self.headers_size - rva
        raise PeError('RVA %#x lies in no section' % rva)

    def read(self, rva, size):
        start, held = self.offset(rva)
        chunk = self.data[start : start + min(size, held)]
        # What the file does not hold is zero in memory (uninitialised data).
        return chunk + b'\0' * (size - len(chunk))

    def string(self, rva, limit=512):
        text = self.read(rva, limit)
        end = text.find(b'\0')
        if end < 0:
            raise PeError('unterminated name at RVA %#x' % rva)
        return text[:end].decode('ascii', 'replace')

    def imports(self):
        """The DLLs of the import table."""
        rva, size = self.directories[DIR_IMPORT]
        names = []
        while rva and size >= 20 and len(names) < 4096:
            descriptor = struct.unpack('<5I', self.read(rva, 20))
            if not any(descriptor):
                break
            names.append(self.string(descriptor[3]))
            rva += 20
        return names

    def delay_imports(self):
        """The DLLs loaded on first use: those of the delay-load directory,
        and the descriptors GNU ld links in from dlltool's delay-import
        libraries but leaves out of that directory."""
        names = []
        rva, size = self.directories[DIR_DELAY_IMPORT]
        while rva and size >= 32 and len(names) < 4096:
            attributes, name = struct.unpack('<II', self.read(rva, 8))
            if not name:
                break
            # Attribute bit 0 clear: Visual C++ 6's layout, with addresses
            # instead of RVAs.
            names.append(self.string(name if attributes & 1 else name - self.image_base))
            rva += 32
        for name in self._unlisted_delay_imports():
            if name.lower() not in (n.lower() for n in names):
                names.append(name)
        return names

    def _unlisted_delay_imports(self):
        # A descriptor is eight words: attributes (1: RVAs), the DLL's name,
        # its module handle, its address table, its name table, the bound and
        # unload tables and a time stamp. A candidate has to point into the
        # image everywhere, name a DLL and lead to a name table that starts
        # with an import, so that chance data does not pass.
        found = []
        thunk = 8 if self.magic == 0x20B else 4
        for match in re.finditer(rb'\x01\0\0\0', self.data):
            start = match.start()
            if start % 4 or start + 32 > len(self.data):
                continue
            name, module, iat, names, bound, unload = struct.unpack_from(
                '<6I', self.data, start + 4
            )
            if not all(0 < rva < self.image_size for rva in (name, module, iat, names)):
                continue
            if bound >= self.image_size or unload >= self.image_size or self._rva_of(start) is None:
                continue
            try:
                dll = self.string(name, 256)
                first = int.from_bytes(self.read(names, thunk), 'little')
            except PeError:
                continue
            by_ordinal = first >> (8 * thunk - 1)
            if (
                not DLL_NAME.fullmatch(dll)
                or not first
                or (not by_ordinal and first >= self.image_size)
            ):
                continue
            found.append(dll)
        return found

    def _rva_of(self, file_offset):
        for _, va, _, raw_offset, raw_size in self.sections:
            if raw_offset <= file_offset < raw_offset + raw_size:
                return va + file_offset - raw_offset
        return None

    def resources(self):
        """{(type, name): [data, ...]} of the resource tree; a name is an int
        or an upper-case string, as Windows compares them."""
        rva, size = self.directories[DIR_RESOURCE]
        found = {}
        if not rva or not size:
            return found

        def entries(offset):
            named, numbered = struct.unpack('<HH', self.read(rva + offset + 12, 4))
            for i in range(min(named + numbered, 4096)):
                name, target = struct.unpack('<II', self.read(rva + offset + 16 + 8 * i, 8))
                if name & 0x80000000:
                    length = struct.unpack('<H', self.read(rva + (name & 0x7FFFFFFF), 2))[0]
                    text = self.read(rva + (name & 0x7FFFFFFF) + 2, 2 * length)
                    name = text.decode('utf-16-le', 'replace').upper()
                yield name, target

        for kind, kind_target in entries(0):
            if not kind_target & 0x80000000:
                continue
            for name, name_target in entries(kind_target & 0x7FFFFFFF):
                if not name_target & 0x80000000:
                    continue
                for _, leaf in entries(name_target & 0x7FFFFFFF):
                    if leaf & 0x80000000:
                        continue
                    data_rva, data_size = struct.unpack('<II', self.read(rva + leaf, 8))
                    found.setdefault((kind, name), []).append(self.read(data_rva, data_size))
        return found


def check_imports(image, relative, available):
    problems = []
    for how, names in (('imports', image.imports()), ('delay-loads', image.delay_imports())):
        for name in names:
            lower = name.lower()
            if lower in available or lower in WINDOWS_DLLS or WINDOWS_API_SET.fullmatch(name):
                continue
            problems.append(
                '%s: %s %s, which is neither in the folder nor a DLL of Windows'
                % (relative, how, name)
            )
    return problems


def check_hardening(image, relative):
    problems = []
    if image.machine != MACHINE_AMD64 or image.magic != 0x20B:
        machine = MACHINES.get(image.machine, 'machine %#x' % image.machine)
        problems.append(
            '%s: built for %s, not AMD64 (x86-64): the 64-bit program cannot load it'
            % (relative, machine)
        )
    missing = [name for flag, name in SECURITY_FLAGS if not image.dll_characteristics & flag]
    if missing:
        problems.append('%s: the optional header lacks %s' % (relative, ', '.join(missing)))
    if (
        image.characteristics & IMAGE_FILE_RELOCS_STRIPPED
        or not image.directories[DIR_BASERELOC][1]
    ):
        problems.append(
            '%s: has no relocation table (.reloc stripped), so Windows cannot move it'
            ' and ASLR does nothing' % relative
        )
    return problems


def check_stripped(image, relative):
    problems = []
    if image.symbol_table or image.symbol_count:
        problems.append(
            '%s: not stripped: a COFF symbol table of %d symbols' % (relative, image.symbol_count)
        )
    leftovers = [
        name
        for name, *_ in image.sections
        if name.startswith(('.debug', '.zdebug')) or name.startswith('/')
    ]
    if leftovers:
        problems.append('%s: not stripped: debug sections %s' % (relative, ', '.join(leftovers)))
    return problems


def check_icon(resources, relative):
    groups = resources.get((RT_GROUP_ICON, ICON_NAME))
    if not groups:
        return ['%s: no icon group named %s' % (relative, ICON_NAME)]
    images = {}
    for (kind, name), data in resources.items():
        if kind == RT_ICON:
            images[name] = data[0]
    group = groups[0]
    problems = []
    if len(group) < 6 or struct.unpack_from('<HH', group) != (0, 1):
        return ['%s: icon group %s is no icon directory' % (relative, ICON_NAME)]
    count = struct.unpack_from('<H', group, 4)[0]
    present = set()
    for i in range(count):
        if len(group) < 6 + 14 * (i + 1):
            problems.append('%s: icon group %s is cut short' % (relative, ICON_NAME))
            break
        width, height, _, _, planes, bits, size, number = struct.unpack_from(
            '<BBBBHHIH', group, 6 + 14 * i
        )
        width, height = width or 256, height or 256
        entry = '%s: icon %s image %d (%dx%d, %d bits)' % (
            relative,
            ICON_NAME,
            number,
            width,
            height,
            bits,
        )
        image = images.get(number)
        if image is None:
            problems.append('%s is not in the file' % entry)
            continue
        actual = _icon_image_header(image)
        if actual is None:
            problems.append('%s is neither a bitmap nor a PNG' % entry)
            continue
        disagree = []
        if actual[:2] != (width, height):
            disagree.append('its own header says %dx%d' % actual[:2])
        if actual[2] != bits:
            disagree.append('its own header says %d bits' % actual[2])
        if size != len(image):
            disagree.append('it holds %d bytes, the directory says %d' % (len(image), size))
        if disagree:
            problems.append('%s: %s' % (entry, '; '.join(disagree)))
        elif width == height:
            present.add((width, bits))
    missing = ['%dx%d in %d bits' % (s, s, b) for s, b in ICON_IMAGES if (s, b) not in present]
    if missing:
        problems.append(
            '%s: icon %s lacks the images %s' % (relative, ICON_NAME, ', '.join(missing))
        )
    return problems


def _icon_image_header(image):
    """(width, height, bits per pixel) that an icon image says of itself."""
    if image.startswith(b'\x89PNG\r\n\x1a\n') and len(image) >= 26:
        width, height, depth, colour = struct.unpack_from('>IIBB', image, 16)
        channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}.get(colour, 0)
        return width, height, depth * channels
    if len(image) >= 40 and struct.unpack_from('<I', image)[0] >= 40:
        width, height, planes, bits = struct.unpack_from('<iiHH', image, 4)
        # The height of an icon's bitmap counts its colour and mask halves.
        return width, height // 2, bits if planes == 1 else 0
    return None


def check_manifest(resources, relative):
    manifests = resources.get((RT_MANIFEST, 1))
    if not manifests:
        return ['%s: no manifest (resource RT_MANIFEST 1)' % relative]
    where = '%s: the manifest' % relative
    try:
        root = ElementTree.fromstring(manifests[0])
    except ElementTree.ParseError as error:
        return ['%s is no well-formed XML: %s' % (where, error)]
    problems = []
    if root.tag != '{%s}assembly' % ASM_V1 or root.get('manifestVersion') != '1.0':
        problems.append('%s is no <assembly manifestVersion="1.0"> of %s' % (where, ASM_V1))

    controls = [
        identity
        for identity in root.iterfind(
            '{0}dependency/{0}dependentAssembly/{0}assemblyIdentity'.format('{%s}' % ASM_V1)
        )
        if identity.get('name') == COMMON_CONTROLS
    ]
    if not controls:
        problems.append('%s does not depend on %s' % (where, COMMON_CONTROLS))
    for identity in controls:
        wrong = [
            ('version', '6.0.0.0'),
            ('type', 'win32'),
            ('publicKeyToken', COMMON_CONTROLS_TOKEN),
        ]
        wrong = [
            '%s="%s"' % pair
            for pair in wrong
            if (identity.get(pair[0]) or '').lower() != pair[1].lower()
        ]
        if identity.get('processorArchitecture') not in ('*', 'amd64'):
            wrong.append('processorArchitecture="*" or "amd64"')
        if wrong:
            problems.append('%s names %s without %s' % (where, COMMON_CONTROLS, ', '.join(wrong)))

    requests = [
        element
        for ns in (ASM_V2, ASM_V3)
        for element in root.iterfind(
            '{0}trustInfo/{0}security/{0}requestedPrivileges/{0}requestedExecutionLevel'.format(
                '{%s}' % ns
            )
        )
    ]
    levels = [element.get('level') for element in requests]
    # A program that asks for UI access does not start unless it is signed
    # and installed in a protected folder.
    if any(element.get('uiAccess', 'false').lower() != 'false' for element in requests):
        problems.append(
            '%s asks for uiAccess="true", which Windows grants only to signed programs'
            ' under Program Files or System32' % where
        )
    if levels != ['asInvoker']:
        problems.append(
            '%s has requestedExecutionLevel %s, not one "asInvoker" (trustInfo of %s)'
            % (where, ', '.join(str(level) for level in levels) or 'nowhere', ASM_V3)
        )

    systems = [
        element.get('Id', '').lower()
        for element in root.iterfind(
            '{0}compatibility/{0}application/{0}supportedOS'.format('{%s}' % COMPATIBILITY)
        )
    ]
    if WINDOWS_10_GUID not in systems:
        problems.append(
            '%s has no supportedOS %s (Windows 10 and 11) in %s'
            % (where, WINDOWS_10_GUID, COMPATIBILITY)
        )

    settings = '{0}application/{0}windowsSettings/'.format('{%s}' % ASM_V3)
    for name, namespace, wanted, read in (
        (
            'dpiAwareness',
            SETTINGS_2016,
            'PerMonitorV2',
            # Windows takes the first value of the list that it knows.
            lambda text: text.split(',')[0].strip(),
        ),
        ('dpiAware', SETTINGS_2005, 'true/pm', lambda text: text.strip()),
    ):
        values = [
            read(element.text or '')
            for element in root.iterfind('%s{%s}%s' % (settings, namespace, name))
        ]
        if [value.lower() for value in values] == [wanted.lower()]:
            continue
        misplaced = sorted(
            {
                element.tag.partition('}')[0][1:]
                for element in root.iter()
                if element.tag.endswith('}' + name) and element.tag != '{%s}%s' % (namespace, name)
            }
        )
        if misplaced:
            problems.append(
                '%s puts %s in the namespace %s, where Windows ignores it; it belongs to %s'
                % (where, name, ', '.join(misplaced), namespace)
            )
        else:
            problems.append(
                '%s has %s %s, not %s (%s under asm.v3 application/windowsSettings)'
                % (where, name, ', '.join(values) or 'nowhere', wanted, namespace)
            )
    return problems


def check_version(resources, relative, file_version, product_version):
    blocks = resources.get((RT_VERSION, 1))
    if not blocks:
        return ['%s: no version resource (VS_VERSION_INFO 1)' % relative]
    where = '%s: the version resource' % relative
    try:
        fixed, tables = _read_version(blocks[0])
    except (PeError, struct.error, UnicodeDecodeError) as error:
        return ['%s cannot be read: %s' % (where, error)]
    problems = []
    if fixed is None:
        return ['%s has no VS_FIXEDFILEINFO' % where]
    for label, fixed_value, given, key in (
        ('file', fixed[0], file_version, 'FileVersion'),
        ('product', fixed[1], product_version, 'ProductVersion'),
    ):
        dotted = '.'.join(map(str, fixed_value))
        # Without a value on the command line the texts have to agree with
        # the numbers, as Explorer shows one and the other. A product version
        # given is the text's alone: the program's own record names its
        # product by three numbers and a zero (1.3.0.0) while its fixed
        # product version is the file's (1.3.0.1).
        wanted = given or dotted
        if given and label == 'file' and _version_numbers(given) != fixed_value:
            problems.append(
                '%s has the fixed %s version %s, not %s' % (where, label, dotted, given)
            )
        if not tables:
            continue
        for language, strings in tables:
            text = strings.get(key)
            if text is None:
                problems.append('%s has no %s in its string table %s' % (where, key, language))
            elif text.strip() != wanted:
                problems.append(
                    '%s says %s "%s" in its string table %s, not "%s"'
                    % (where, key, text, language, wanted)
                )
    if not tables:
        problems.append('%s has no StringFileInfo string table' % where)
    return problems


def _read_version(data):
    """(file and product versions of VS_FIXEDFILEINFO, [(language, {key: text})])."""

    def block(offset):
        length, value_length, kind = struct.unpack_from('<HHH', data, offset)
        end = offset + length
        if length < 6 or end > len(data):
            raise PeError('a block at %d overruns the resource' % offset)
        key_end = offset + 6
        while key_end + 1 < end and data[key_end : key_end + 2] != b'\0\0':
            key_end += 2
        key = data[offset + 6 : key_end].decode('utf-16-le')
        value = (key_end + 2 + 3) & ~3
        return key, kind, value_length, value, end

    def children(start, end):
        offset = (start + 3) & ~3
        while offset + 6 <= end:
            child = block(offset)
            yield child
            offset = (child[4] + 3) & ~3

    key, _, value_length, value, end = block(0)
    if key != 'VS_VERSION_INFO':
        raise PeError('its first block is "%s", not VS_VERSION_INFO' % key)
    fixed = None
    if value_length >= 52:
        signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from(
            '<6I', data, value
        )
        if signature == 0xFEEF04BD:
            fixed = tuple(
                (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
                for ms, ls in ((file_ms, file_ls), (product_ms, product_ls))
            )
    tables = []
    for child_key, _, _, child_value, child_end in children(value + value_length, end):
        if child_key != 'StringFileInfo':
            continue
        for language, _, _, table_value, table_end in children(child_value, child_end):
            strings = {}
            for name, _, _, text, text_end in children(table_value, table_end):
                strings[name] = data[text:text_end].decode('utf-16-le', 'replace').rstrip('\0')
            tables.append((language, strings))
    return fixed, tables


def _version_numbers(text):
    numbers = [int(number) for number in text.split('.')]
    return tuple(numbers + [0] * (4 - len(numbers)))


def version_argument(text):
    if not re.fullmatch(r'\d+(\.\d+){0,3}', text) or max(map(int, text.split('.'))) > 0xFFFF:
        raise argparse.ArgumentTypeError('"%s" is no version of up to four numbers' % text)
    return text


class Sentence:
    """A sentence of a licence, found however its lines break; pattern, when
    given, for a sentence with words that vary."""

    def __init__(self, shown, pattern=None):
        self.shown = shown
        self.pattern = pattern or r'\s+'.join(re.escape(word) for word in shown.split())

    def found_in(self, text):
        return re.search(self.pattern, text, re.IGNORECASE | re.DOTALL) is not None


phrase = Sentence
GPL_3 = [
    phrase('GNU GENERAL PUBLIC LICENSE Version 3, 29 June 2007'),
    phrase('END OF TERMS AND CONDITIONS'),
]
MIT = [
    phrase(
        'Permission is hereby granted, free of charge, to any person obtaining a copy'
        ' of this software and associated documentation files'
    ),
    phrase('THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND'),
]
BSD_2 = [
    phrase('Redistributions of source code must retain the above copyright notice'),
    phrase('Redistributions in binary form must reproduce the above copyright notice'),
]
BSD_3 = BSD_2 + [
    Sentence(
        'Neither the name of ... nor the names of',
        r'Neither\s+the\s+name\s+of\s.{1,200}?\snor\s+the\s+names\s+of',
    )
]
CC0 = [phrase('CC0 1.0 Universal'), phrase('Statement of Purpose')]
ZLIB = [
    phrase('The origin of this software must not be misrepresented'),
    phrase('This notice may not be removed or altered from any source distribution'),
]
FTL = [phrase('The FreeType Project LICENSE'), phrase('--- end of FTL.TXT ---')]

# Each licence file of the folder, what it is, and sentences that only the
# licence it claims to be has; a long text by its first and last sentences,
# so that a text cut short fails too.
LICENCES = [
    ('COPYING.txt', "the program's licence, the GPL version 3", GPL_3),
    (
        'licenses/qt/LGPL-3.0-only.txt',
        "Qt's licence, the LGPL version 3",
        [
            phrase('GNU LESSER GENERAL PUBLIC LICENSE Version 3, 29 June 2007'),
            phrase(
                "that proxy's public statement of acceptance of any version is permanent"
                ' authorization for you to choose that version for the Library'
            ),
        ],
    ),
    ('licenses/qt/GPL-3.0-only.txt', 'the GPL version 3 that the LGPL extends', GPL_3),
    (
        'licenses/qt/debian-copyright.txt',
        "Debian's copyright file of qt6-base",
        [phrase('Upstream-Name: qtbase-everywhere-src'), phrase('Files: src/3rdparty/')],
    ),
    (
        'licenses/qt/SOURCE.txt',
        'where the source of the Qt that was built is',
        [
            Sentence(
                'apt-get source qt6-base=VERSION',
                r'apt-get\s+source\s+qt6-base=(\d+:)?\d[\w.+~]*-[\w.+~]+',
            )
        ],
    ),
    (
        'licenses/mingw-w64/copyright.txt',
        'the licence of the MinGW-w64 runtime (ZPL 2.1)',
        [
            phrase('Upstream-Name: mingw-w64'),
            phrase(
                'The right to distribute this software or to use it for any purpose does not'
                ' give you the right to use Servicemarks (sm) or Trademarks (tm)'
            ),
        ],
    ),
    (
        'licenses/mingw-w64/winpthreads.txt',
        'the licence of winpthreads (MIT, BSD 3-clause)',
        [phrase('Files: mingw-w64-libraries/winpthreads/*')] + MIT + BSD_3,
    ),
    (
        'licenses/gcc/copyright.txt',
        "the licence of GCC's runtime, libgcc and libstdc++",
        [
            phrase('GCC RUNTIME LIBRARY EXCEPTION Version 3.1, 31 March 2009'),
            phrase('1. Grant of Additional Permission.'),
            phrase('libstdc++-v3'),
        ],
    ),
    ('licenses/gcc/GPL-3.txt', 'the GPL version 3 that GCC\'s runtime exception extends', GPL_3),
] + [
    ('licenses/qt/3rdparty/%s.txt' % name, 'the licence of %s, which Qt compiles in' % what, marks)
    for name, what, marks in [
        ('blake2', 'BLAKE2 (CC0)', CC0),
        ('doubleconversion', 'double-conversion (BSD 3-clause)', BSD_3),
        ('easing', "Robert Penner's easing equations (BSD 3-clause)", BSD_3),
        ('md4', 'MD4 (CC0)', CC0),
        ('md5', 'MD5 (CC0)', CC0),
        (
            'pcre2',
            'PCRE2 (BSD 3-clause with its binary exemption)',
            BSD_3 + [phrase('EXEMPTION FOR BINARY LIBRARY-LIKE PACKAGES')],
        ),
        ('pcre2-sljit', "PCRE2's JIT compiler (BSD 2-clause)", BSD_2),
        ('rfc6234', 'the SHA-384 and SHA-512 of RFC 6234 (BSD 3-clause)', BSD_3),
        (
            'sha1',
            'SHA-1 (public domain)',
            [phrase('100% free public domain implementation of the SHA-1 algorithm')],
        ),
        (
            'sha3_endian',
            "SHA-3's brg_endian (Brian Gladman's licence)",
            [
                phrase(
                    'binary distributions include the above copyright notice, this list of'
                    ' conditions and the following disclaimer in their documentation'
                )
            ],
        ),
        ('sha3_keccak', "SHA-3's Keccak (CC0)", CC0),
        ('siphash', 'SipHash (CC0)', CC0),
        ('tinycbor', 'TinyCBOR (MIT)', MIT),
        ('zlib', 'zlib', ZLIB),
        (
            'tika-mimetypes',
            "Apache Tika's MIME types (Apache 2.0)",
            [
                phrase('Apache License Version 2.0, January 2004'),
                phrase('END OF TERMS AND CONDITIONS'),
            ],
        ),
        (
            'unicode-character-database',
            'the Unicode Character Database',
            [phrase('UNICODE, INC. LICENSE AGREEMENT - DATA FILES AND SOFTWARE')],
        ),
        ('unicode-cldr', 'the Unicode CLDR', [phrase('UNICODE LICENSE V3')]),
        ('freetype', 'FreeType (FTL)', FTL),
        ('freetype-zlib', "FreeType's zlib (zlib)", ZLIB),
        ('freetype-bdf', "FreeType's BDF support (MIT)", MIT),
        (
            'freetype-pcf',
            "FreeType's PCF support (MIT)",
            MIT + [phrase('Except as contained in this notice, the name of The Open Group')],
        ),
        ('grayraster', "FreeType's rasterizer (FTL)", FTL),
        (
            'harfbuzz-ng',
            'HarfBuzz (old MIT)',
            [
                phrase(
                    'Permission is hereby granted, without written agreement and without license'
                    ' or royalty fees, to use, copy, modify, and distribute this software'
                )
            ],
        ),
        (
            'libpng',
            'libpng',
            [
                phrase('PNG Reference Library License version 2'),
                phrase('PNG Reference Library License version 1'),
            ],
        ),
        (
            'libjpeg',
            'libjpeg-turbo (IJG, BSD 3-clause)',
            BSD_3
            + [phrase('this software is based in part on the work of the Independent JPEG Group')],
        ),
        ('md4c', 'MD4C (MIT)', MIT),
        (
            'icc-srgb-color-profile',
            'the sRGB colour profile of the ICC',
            [phrase('This profile is made available by the International Color Consortium')],
        ),
        (
            'smooth-scaling-algorithm',
            'the smooth scaling of Imlib2 (BSD 2-clause, Imlib2)',
            BSD_2 + [phrase('Imlib2 License'), phrase('Carsten Haitzler')],
        ),
        (
            'xserverhelper',
            "the X server's region code (X11, HPND)",
            [
                phrase('Except as contained in this notice, the name of the X Consortium'),
                phrase(
                    'Permission to use, copy, modify, and distribute this software and its'
                    ' documentation for any purpose and without fee is hereby granted'
                ),
            ],
        ),
        ('aglfn', "Adobe's glyph list (BSD 3-clause)", BSD_3),
        ('d3d12memoryallocator', "AMD's D3D12 memory allocator (MIT)", MIT),
        ('rhi-miniengine-d3d12-mipmap', "Microsoft's MiniEngine mipmap shader (MIT)", MIT),
    ]
]


def _normalised(text):
    # Licences come as plain text, as C comments and as Debian's indented
    # paragraphs; their sentences are compared without the frame.
    lines = (re.sub(r'^[\s*#;/]*', '', line) for line in text.splitlines())
    text = ' '.join(line for line in lines if line not in ('.', ''))
    return text.translate({0x201C: '"', 0x201D: '"', 0x2018: "'", 0x2019: "'"})


def check_licences(folder):
    problems = []
    for relative, what, marks in LICENCES:
        path = os.path.join(folder, *relative.split('/'))
        if not os.path.isfile(path):
            problems.append('%s: missing (%s)' % (relative, what))
            continue
        with open(path, encoding='utf-8', errors='replace') as f:
            text = f.read()
        if not text.strip():
            problems.append('%s: empty, instead of %s' % (relative, what))
            continue
        text = _normalised(text)
        lacking = [mark.shown for mark in marks if not mark.found_in(text)]
        if lacking:
            problems.append('%s: is not %s: no "%s"' % (relative, what, '", no "'.join(lacking)))
    return problems


def check_folder(folder, main, file_version, product_version):
    if not os.path.isdir(folder):
        return ['%s: no such folder' % folder]
    images = []
    for directory, subfolders, files in os.walk(folder):
        subfolders.sort()
        for name in sorted(files):
            if name.lower().endswith(('.exe', '.dll')):
                images.append(os.path.join(directory, name))
    top_level = {name.lower() for name in os.listdir(folder)}
    problems = []
    main_path = None
    for path in images:
        relative = os.path.relpath(path, folder).replace(os.sep, '/')
        try:
            image = PeImage(path)
            # The loader looks in the program's folder; a DLL loaded by its
            # full path also finds the DLLs beside it.
            available = top_level | {name.lower() for name in os.listdir(os.path.dirname(path))}
            problems += check_imports(image, relative, available)
            problems += check_hardening(image, relative)
            problems += check_stripped(image, relative)
            if relative.lower() == main.lower():
                main_path = path
                resources = image.resources()
                problems += check_icon(resources, relative)
                problems += check_manifest(resources, relative)
                problems += check_version(resources, relative, file_version, product_version)
        except (PeError, struct.error) as error:
            problems.append(
                '%s: cannot be read as a Windows program or library: %s' % (relative, error)
            )
    if main_path is None and not any(p.startswith(main + ':') for p in problems):
        problems.append('%s: missing, the main program' % main)
    problems += check_licences(folder)
    return problems


def main(argv):
    parser = argparse.ArgumentParser(
        description='Checks a Windows release folder: imports, hardening, stripping, '
        "the main program's resources and the licences."
    )
    parser.add_argument('folder')
    parser.add_argument(
        '--main',
        default='Movira.exe',
        help='the main program, relative to the folder (default: %(default)s)',
    )
    parser.add_argument(
        '--file-version',
        type=version_argument,
        help='the FileVersion the main program must carry, as 1.3.0.1',
    )
    parser.add_argument(
        '--product-version',
        type=version_argument,
        help='the ProductVersion the main program must carry, as 1.3.0.0',
    )
    args = parser.parse_args(argv)
    problems = check_folder(
        args.folder, args.main.replace(os.sep, '/'), args.file_version, args.product_version
    )
    for problem in problems:
        print(problem)
    if problems:
        print(
            '%s: %d problem%s' % (args.folder, len(problems), '' if len(problems) == 1 else 's'),
            file=sys.stderr,
        )
        return 1
    print('%s: every check passes' % args.folder)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
