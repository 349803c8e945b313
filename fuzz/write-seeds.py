#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/.

Each seed is one input in the target's own layout (see the comment at the top
of each fuzz_<target>.cpp). Run it again after changing a layout or a list.
"""
import pathlib
import struct

root = pathlib.Path(__file__).resolve().parent / "corpus"


def write(target, seeds):
    folder = root / target
    folder.mkdir(parents=True, exist_ok=True)
    for old in folder.iterdir():
        old.unlink()
    for name, data in seeds:
        (folder / name).write_bytes(data)


def strtofloat():
    texts = [
        "70", "170", "0", ".", "-0", "+3", " 25 ", "22.9", "5.", ".5", "00012",
        "1E3", "1e-3", "2.5e+2", ".E5", "1e400", "1e4000", "1e4932", "1.18973149535723176502e4932",
        "1.18973149535723176508e4932", "1e5000", "-1e5000", "1e-4950", "3.6e-4951", "1e-5000",
        "0.1", "1" + "0" * 1000, "0." + "0" * 999 + "1", "9" * 40 + "e-40",
        "", " ", "+", "-", "abc", "setenta", "1,5", "1.000.000", "inf", "-INF", "nan", "NaN",
        "0x1p3", "0x10", "1e", "1e+", "e5", "1.5.", "\t1", "1\t", "1\n", "12a", "--1", "+-1",
        "1e5.0", "1 e5", "- 1", "1e99999999999999999999", "1e-99999999999999999999",
        "٣٤", "７０", "año", "70\x00", "\x01\x02",
    ]
    seeds = []
    for i, text in enumerate(texts):
        seeds.append((f"point-{i:02d}", b"." + text.encode("utf-8")))
    for i, text in enumerate(["70,5", ",5", ",", "1,5E2", "-0,25e-1", "70.5", "1.000", "1,5,"]):
        seeds.append((f"comma-{i:02d}", b"," + text.encode("utf-8")))
    return seeds


def floattostr():
    values = [
        25.0, 22.9, -123.456, 0.1, 1 / 3, 2 / 3, 0.0001, 0.000123, 0.00001, 1e15, 999999999999999.0,
        999999999999999.5, 1e16, 1.5e-5, 24.221453287197235, 1e16 + 2, 1000000000000005.0,
        1.7976931348623157e308, 5e-324, 2.2250738585072014e-308, -0.0, 0.0,
        float("inf"), float("-inf"), float("nan"), 0.5, 123456789012345.67,
    ]
    seeds = []
    for i, value in enumerate(values):
        seeds.append((f"point-{i:02d}", b"." + struct.pack("<d", value)))
    for i, value in enumerate([70.5, 22.75, 1.5e-5]):
        seeds.append((f"comma-{i:02d}", b"," + struct.pack("<d", value)))
    return seeds


def serial(y, m, d):
    from datetime import date
    return (date(y, m, d) - date(1899, 12, 30)).days


def addmonths():
    cases = [
        (serial(2024, 1, 31), 0, 1), (serial(2025, 1, 31), 0, 1), (serial(2025, 3, 31), 0, -1),
        (serial(2025, 12, 15), 0, 1), (serial(1, 1, 1), 0, -1), (serial(9999, 12, 31), 0, 1),
        (serial(9999, 12, 31), 0x8000, 0), (serial(1, 1, 31), 0, 11), (serial(2000, 2, 29), 0, 12),
        (serial(2000, 2, 29), 0, -12), (serial(2025, 10, 8), 0, 2**31 - 1), (serial(2025, 10, 8), 0, -(2**31)),
    ]
    seeds = []
    for i, (day, time, months) in enumerate(cases):
        offset = (day + 700000) % 3670000
        seeds.append((f"day-{i:02d}", bytes([0]) + struct.pack("<IHH", offset, time, 0) + struct.pack("<i", months)))
    # A time of day a hair below midnight, on a day whose result lies in a
    # binade with coarser steps, once rounded into the next day.
    just_before = [(-1e-17, 0), (65535.99999999999, 1), (511.99999999999994, -231)]
    for i, (value, months) in enumerate([(45658.5, 1), (-0.25, 1), (1e12, 1), (float("nan"), 0),
                                         (-693594.0, 1), (2958466.0, -1)] + just_before):
        seeds.append((f"double-{i:02d}", bytes([1]) + struct.pack("<d", value) + struct.pack("<i", months)))
    return seeds


def datefield():
    # order, separator, width, current year, text
    cases = [
        ("D", "/", "4", "2026", "05/03/2025"), ("D", "/", "4", "2026", " 5/ 3/2025"),
        ("M", "/", "2", "2026", "03/05/25"), ("Y", "-", "4", "2026", "2025-03-05"),
        ("Y", "-", "4", "2026", "    -03-05"), ("D", ".", "2", "2026", "29.02.24"),
        ("D", "/", "4", "2026", "05.03.2025"), ("D", "/", "4", "2026", "  /  /    "),
        ("D", "/", "4", "2026", ""), ("D", "/", "4", "2026", "31/02/2025"), ("D", "/", "4", "2026", "00/03/2025"),
        ("D", "/", "4", "2026", "05/13/2025"), ("D", "/", "4", "2026", "05/0a/2025"),
        ("D", "/", "4", "2026", "05/03/0000"), ("D", "/", "4", "1959", "05/03/    "),
        ("D", "/", "4", "2060", "05/03/    "), ("M", "/", "2", "2026", "01/01/65"),
        ("D", "/", "4", "2026", "05/03/0025"), ("D", "/", "4", "2026", "05/03/0202"),
        ("D", "/", "4", "2026", "5/3/2025"), ("D", "/", "4", "2026", "5/3/25"), ("D", "/", "4", "2026", "5/3"),
        ("D", "/", "4", "2026", "5/3/2025/1"), ("D", "/", "4", "2026", "00005/3/2025"),
        ("D", "/", "4", "2026", "01/01/0001"), ("D", "/", "4", "2026", "31/12/9999"),
        ("D", "/", "4", "0001", "01/01/    "), ("D", "/", "4", "9999", "31/12/99"),
        ("D", " ", "4", "2026", "05 03 2025"), ("D", " ", "4", "2026", "5 3 2025"),
        ("D", "/", "4", "2026", "٣/٣/٢٠٢٥"), ("D", "/", "4", "2026", "05/03/2025\x00"),
    ]
    seeds = []
    for i, (order, sep, width, year, text) in enumerate(cases):
        seeds.append((f"text-{i:02d}", (order + sep + width + year).encode() + text.encode("utf-8")))
    return seeds


write("strtofloat", strtofloat())
write("floattostr", floattostr())
write("addmonths", addmonths())
write("datefield", datefield())
