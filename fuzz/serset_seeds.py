#!/usr/bin/env python3
"""Writes seed serset blocks into the folder given (fuzz/corpus/serset):
version 3 in either byte order, versions 2 and 1, a string column, and a
block with its last row cut. The first byte of each input is the offset of
the block in it (0 here)."""
import os
import struct
import sys

MAGIC = b"sersetreadwrite\0"
DOT = 2.0 ** 1023


def block(version, order, types, names, formats, mins, maxs, rows):
    e = "<" if order == 2 else ">"
    k = len(types)
    b = b""
    if version >= 2:
        b += MAGIC + bytes([version])
    b += bytes([order]) + struct.pack(e + "ii", k, len(rows))
    b += bytes(types)
    nw = 150 if version == 3 else 54
    fw = {3: 57, 2: 49, 1: 12}[version]
    for n in names:
        b += n.encode().ljust(nw, b"\0")
    for f in formats:
        b += f.encode().ljust(fw, b"\0")
    b += b"".join(struct.pack(e + "d", v) for v in mins)
    b += b"".join(struct.pack(e + "d", v) for v in maxs)
    for r in rows:
        b += r(e)
    return b


def num_rows(e):
    return [lambda e, i=i: struct.pack(e + "dhb", float(i), i, i % 101) for i in range(3)]


out = sys.argv[1]
os.makedirs(out, exist_ok=True)
seeds = {
    "v3_lsb": block(3, 2, [255, 252, 251], ["x", "i", "b"], ["%9.0g", "%8.0g", "%8.0g"], [0, 0, 0], [2, 2, 2], num_rows("<")),
    "v3_msb": block(3, 1, [255, 252, 251], ["x", "i", "b"], ["%9.0g", "%8.0g", "%8.0g"], [0, 0, 0], [2, 2, 2], num_rows(">")),
    "v2": block(2, 2, [254, 3], ["y", "s"], ["%9.0g", "%9s"], [1, DOT], [1, DOT],
                [lambda e: struct.pack(e + "f", 1.0) + b"ab\0"]),
    "v1": block(1, 2, [253, 2], ["L.x", "s"], ["%12.0g", "%9s"], [5, DOT], [5, DOT],
                [lambda e: struct.pack(e + "i", 5) + b"zz"]),
}
seeds["v3_cut"] = seeds["v3_lsb"][:-4]
for name, b in seeds.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(b"\0" + b)
