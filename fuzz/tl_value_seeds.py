#!/usr/bin/env python3
"""Writes seed value files for the tlvalue fuzz target into the folder given."""
import struct
import sys
from pathlib import Path

out = Path(sys.argv[1])
out.mkdir(parents=True, exist_ok=True)


def obj(num, letter, rows, cols, data, order="<", fmt=1, name=b""):
    e = order
    if fmt == 1:
        head = b"OBJ\0" + bytes([1, 1, len(name)]) + name + struct.pack(e + "q", num)
        mat = b"MAT\0" + bytes([1]) + letter + struct.pack(e + "qq", rows, cols)
    else:
        head = b"OBJ\0" + bytes([1]) + name.ljust(33, b"\0") + struct.pack(e + "i", num)
        mat = b"MAT\0" + letter + struct.pack(e + "ii", rows, cols)
    return head + mat + data + b"TAM\0JBO\0"


def file(body, order="<", fmt=1):
    return b"MOTOP\0" + bytes([fmt, 2 if order == "<" else 1]) + body + b"POTOM\0"


def key(num, order="<", fmt=1):
    return b"KEY\0" + struct.pack(order + ("q" if fmt == 1 else "i"), num)


seeds = {}
seeds["real"] = file(obj(1, b"R", 2, 3, struct.pack("<6d", 1, 2, 3, 4, 5.5, 8.988465674311579e307), name=b"x"))
seeds["empty"] = file(obj(1, b"R", 0, 0, b""))
seeds["complex"] = file(obj(1, b"C", 1, 2, struct.pack("<4d", 1, 2, -1, 0.5)))
strings = b"".join(struct.pack("<i", len(s)) + s for s in (b"ab", b"", b"q" * 300))
seeds["strings"] = file(obj(1, b"S", 3, 1, strings))
target = obj(2, b"R", 1, 2, struct.pack("<2d", 7, 8))
seeds["shared"] = file(obj(1, b"P", 1, 3, b"NEW\0" + target + key(2) + b"NUL\0"))
seeds["cycle"] = file(obj(1, b"P", 1, 1, key(1)))
for fmt in (0, 1):
    t = obj(2, b"R", 1, 2, struct.pack(">2d", 1, 2), ">", fmt)
    seeds[f"bigendian{fmt}"] = file(obj(1, b"P", 1, 2, b"NEW\0" + t + key(2, ">", fmt), ">", fmt), ">", fmt)
seeds["two"] = seeds["real"] + seeds["strings"]
for name, data in seeds.items():
    (out / f"{name}.val").write_bytes(data)
