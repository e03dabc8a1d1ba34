#!/usr/bin/env python3
# The value tables of table.do: every kind of value written after every
# other kind, in variables of each storage type.
#
#   table.py make DB FOLDER    writes into DB (with python's sqlite3) the
#       plans (the kind of each cell, plan_<family>) and the tables sqlite3
#       writes for odbc load (src_<name>, kinds beside values), and into
#       FOLDER the do-files that build each family's values from its plan
#       (build_<family>.do) and a source table's expected values
#       (expect_<name>.do) with Orvel's own expressions;
#   table.py check DB MODE     reads with sqlite3 every table odbc insert
#       wrote in driver mode MODE (<family>_<MODE>_<path>) and compares it
#       cell for cell with the same values written by python into a table
#       of the same declaration, one line per table.
#
# A kind is a Python value and the Orvel expression of the same value; the
# rows of a column follow a sequence in which every kind comes right after
# every kind (a de Bruijn sequence of order 2), so a value is written after
# a longer and a shorter one, a text after bytes and bytes after a text.
import os
import sqlite3
import struct
import sys

MISSING = ["."] + ["." + chr(c) for c in range(ord("a"), ord("z") + 1)]
LENGTHS = [1, 2045, 2046, 32767, 32768, 100000]
# Fillers of one-, two- and four-byte characters; the quote is doubled in
# literal statements.
FILLERS = ["abcdefghijklmnopqrstuvwxyz'", "éßöüñçàø", "😀𝄞𐍈🎉"]


class Kind:
    def __init__(self, value, expr):
        self.value = value  # the Python value (None for missing or NULL)
        self.expr = expr    # the Orvel expression of it


def fill(enc, n):
    f = FILLERS[enc]
    return (f * (n // len(f) + 1))[:n]


def fill_expr(enc, n):
    f = FILLERS[enc]
    q, r = divmod(n, len(f))
    parts = ([f'"{f}" * {q}'] if q else []) + ([f'"{f[:r]}"'] if r else [])
    return " + ".join(parts) or '""'


def text_kind(enc, n):
    return Kind(fill(enc, n), fill_expr(enc, n))


def nul_kind(enc, n, where):
    """n characters, one of them a NUL: first, inside or last."""
    if n == 1:
        return Kind("\0", "char(0)")
    if where == "first":
        return Kind("\0" + fill(enc, n - 1), f"char(0) + {fill_expr(enc, n - 1)}")
    if where == "last":
        return Kind(fill(enc, n - 1) + "\0", f"{fill_expr(enc, n - 1)} + char(0)")
    h = (n - 1) // 2
    return Kind(fill(enc, h) + "\0" + fill(enc, n - 1 - h),
                f"{fill_expr(enc, h)} + char(0) + {fill_expr(enc, n - 1 - h)}")


def texts(max_bytes=None):
    """The empty text and texts of each length in each encoding."""
    out = [Kind("", '""')]
    for n in LENGTHS:
        for enc in range(3):
            if max_bytes is None or len(fill(enc, n).encode()) <= max_bytes:
                out.append(text_kind(enc, n))
    return out


def short_texts(width):
    """What a str<width> holds: empty, one character of each width that
    fits, and the longest text of each encoding."""
    out = [Kind("", '""')]
    for enc in range(3):
        b = len(FILLERS[enc][0].encode())
        for n in sorted({1, width // b}):
            if n >= 1 and n * b <= width:
                out.append(text_kind(enc, n))
    return out


def binaries():
    """Bytes: a NUL first, inside or last in texts of each length, the
    encodings taken in turn, and texts without one among them."""
    out = [Kind("", '""'), Kind("\0", "char(0)")]
    for i, n in enumerate(LENGTHS):
        out.append(text_kind(i % 3, n))
        if n == 1:
            continue
        for j, where in enumerate(["first", "inside", "last"]):
            out.append(nul_kind((i + j) % 3, n, where))
    return out


def f32(x):
    """The float a float variable holds of x (Orvel keeps no subnormal float)."""
    if x is None:
        return None
    v = struct.unpack("<f", struct.pack("<f", x))[0]
    return 0.0 if abs(v) < 2.0 ** -126 else v


def numbers(values, with_missing=True):
    return [Kind(v, e) for e, v in values] + ([Kind(None, m) for m in MISSING] if with_missing else [])


MAXDOUBLE = float.fromhex("0x1.fffffffffffffp+1022")
MAXFLOAT = float.fromhex("0x1.fffffep+126")
DOUBLES = numbers([("0", 0.0), ("-0", -0.0), ("5e-324", 5e-324), ("-5e-324", -5e-324),
                   ("c(maxdouble)", MAXDOUBLE), ("-c(maxdouble)", -MAXDOUBLE),
                   ("9007199254740991", 9007199254740991.0), ("9007199254740992", 9007199254740992.0),
                   ("9007199254740994", 9007199254740994.0), ("-9007199254740992", -9007199254740992.0),
                   ("0.1", 0.1)])
FLOATS = numbers([("0", 0.0), ("-0", -0.0), ("5e-324", 0.0), ("1.1754943508222875e-38", 2.0 ** -126),
                  ("c(maxfloat)", MAXFLOAT), ("-c(maxfloat)", -MAXFLOAT), ("16777215", 16777215.0),
                  ("16777216", 16777216.0), ("16777218", 16777218.0), ("0.1", f32(0.1))])
LONGS = numbers([("0", 0), ("-1", -1), ("2147483620", 2147483620), ("-2147483647", -2147483647)])
INTS = numbers([("0", 0), ("32740", 32740), ("-32767", -32767)])
BYTES = numbers([("0", 0), ("100", 100), ("-127", -127)])
NULL = Kind(None, '""')

# The families odbc insert writes: variable, storage type, kinds.
FAMILIES = {
    "nums": [("d", "double", DOUBLES), ("f", "float", FLOATS), ("l", "long", LONGS), ("i", "int", INTS),
             ("b", "byte", BYTES)],
    "texts": [("t", "strL", texts()), ("s2045", "str2045", short_texts(2045)), ("s4", "str4", short_texts(4)),
              ("s1", "str1", short_texts(1))],
    "bins": [("z", "strL", binaries())],
}
# The paths each family is written by: rows, blocks (without strL) and
# literal statements.
PATHS = {"nums": ["rows", "block", "literal"], "texts": ["rows", "block", "literal"], "bins": ["rows", "literal"]}
# The tables sqlite3 writes for odbc load: column, declared type, kinds,
# what the value is written as. The SQLite driver hands out a real as its
# text of 15 significant digits, whatever type it is asked for, so that is
# what a real loads as; it ends a TEXT value at its first NUL, so bytes
# with one go into binary columns only. varchar(10) and
# varbinary(10) are bound (their values longer than the buffer read again
# whole); a text or blob column makes the driver read every column piece
# by piece.
SOURCES = {
    "nums": [("d", "double", DOUBLES, "real"), ("f", "float", FLOATS, "real"), ("l", "integer", LONGS, "int"),
             ("i", "smallint", INTS, "int"), ("b", "tinyint", BYTES, "int")],
    "bound": [("s", "varchar(10)", texts() + [NULL], "text"), ("v", "varbinary(10)", binaries() + [NULL], "bytes")],
    "long": [("t", "text", texts() + [NULL], "text"), ("z", "blob", binaries() + [NULL], "bytes")],
}


def de_bruijn(n):
    """0..n-1 such that every ordered pair (a, b) stands once as a
    neighbour pair: n * n + 1 terms."""
    a = [0] * 3
    seq = []

    def db(t, p):
        if t > 2:
            if 2 % p == 0:
                seq.extend(a[1:p + 1])
            return
        a[t] = a[t - p]
        db(t + 1, p)
        for j in range(a[t - p] + 1, n):
            a[t] = j
            db(t + 1, t)

    db(1, 1)
    return seq + seq[:1]


def plan(columns):
    """The kind of each cell: each column follows its own sequence, round
    again to the length of the longest."""
    seqs = [de_bruijn(len(c[2])) for c in columns]
    rows = max(len(s) for s in seqs)
    return [[s[r % len(s)] for s in seqs] for r in range(rows)]


def write_do(path, lines):
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def through_driver(x):
    """The double a real column's value loads as: the nearest to the
    driver's 15 digits, missing above the largest double (where the
    missing codes lie)."""
    v = float(f"{x:.15g}")
    # Read from a text with its sign: a literal is read before its minus.
    return "." if v > MAXDOUBLE else f'real("{v!r}")'


def loaded(how):
    """The Orvel expression of what odbc load makes of a kind's value in a
    column that holds it as how: "real", "float" (a real of the float's
    value), "int", "text", or "literal" (bytes a literal statement left
    empty)."""
    def expr(k):
        if k.value is None:
            return "." if how in ("real", "float", "int") else '""'
        if how in ("real", "float"):
            return through_driver(f32(k.value) if how == "float" else k.value)
        if how == "literal" and "\0" in k.value:
            return '""'
        return k.expr
    return expr


def build_lines(name, stype, kinds, target=None, expr=lambda k: k.expr):
    """generate and one replace per kind: the value of each cell from the
    kind column k_<name>."""
    target = target or name
    empty = '""' if stype.startswith("str") else "."
    out = [f"generate {stype} {target} = {empty}"]
    for i, k in enumerate(kinds):
        e = expr(k)
        if e != empty:
            out.append(f"replace {target} = {e} if k_{name} == {i}")
    return out


def reread_how(fam, path, stype):
    """How the column odbc insert makes of a variable holds its values."""
    if stype == "double":
        return "real"
    if stype == "float":
        return "float"
    if stype in ("long", "int", "byte"):
        return "int"
    return "literal" if fam == "bins" and path == "literal" else "text"


def make(db_path, folder):
    if os.path.exists(db_path):
        os.remove(db_path)
    db = sqlite3.connect(db_path)
    for fam, cols in FAMILIES.items():
        rows = plan(cols)
        db.execute(f"create table plan_{fam} (" + ", ".join(f"k_{c[0]} integer" for c in cols) + ")")
        db.executemany(f"insert into plan_{fam} values (" + ", ".join("?" * len(cols)) + ")", rows)
        lines = [f"* the values of {fam}, built from plan_{fam}"]
        for name, stype, kinds in cols:
            lines += build_lines(name, stype, kinds)
        write_do(os.path.join(folder, f"build_{fam}.do"), lines)
        # What odbc load reads back of each table odbc insert writes.
        for path in PATHS[fam]:
            lines = [f"* the values odbc load reads of {fam} written by {path}"]
            for name, stype, kinds in cols:
                if not (path == "block" and stype == "strL"):
                    lines += build_lines(name, "strL" if stype.startswith("str") else "double", kinds,
                                         target=f"e_{name}", expr=loaded(reread_how(fam, path, stype)))
            write_do(os.path.join(folder, f"reread_{fam}_{path}.do"), lines)
        print(f"plan_{fam}: {len(rows)} rows, " +
              ", ".join(f"{c[0]} ({c[1]}) {len(c[2])} kinds" for c in cols))
    for src, cols in SOURCES.items():
        rows = plan([(c[0], c[1], c[2]) for c in cols])
        decl = ", ".join(f"{c[0]} {c[1]}" for c in cols) + ", " + ", ".join(f"k_{c[0]} integer" for c in cols)
        db.execute(f"create table src_{src} ({decl})")
        values = []
        for r in rows:
            cells = []
            for (name, _, kinds, how), k in zip(cols, r):
                v = kinds[k].value
                if how == "bytes" and v is not None:
                    v = v.encode()
                cells.append(v)
            values.append(cells + list(r))
        db.executemany(f"insert into src_{src} values (" + ", ".join("?" * (2 * len(cols))) + ")", values)
        lines = [f"* the values src_{src} holds, from its kind columns"]
        for name, decl_type, kinds, how in cols:
            stype = "double" if how in ("real", "int") else "strL"
            lines += build_lines(name, stype, kinds, target=f"e_{name}", expr=loaded(how))
        write_do(os.path.join(folder, f"expect_{src}.do"), lines)
        print(f"src_{src}: {len(rows)} rows, " + ", ".join(f"{c[0]} {c[1]} {len(c[2])} kinds" for c in cols))
    db.commit()
    db.close()


def expected(fam, path, name, stype, kind):
    """What the cell of a kind should hold in the table odbc insert wrote."""
    v = kind.value
    if stype == "float":
        return f32(v)
    if stype in ("long", "int", "byte"):
        return v
    if fam == "bins":
        # A strL that holds bytes goes as bytes; a literal statement
        # writes no bytes, so it leaves them empty.
        if path == "literal":
            return "" if "\0" in v else v
        return v.encode()
    return v


def cell_text(v):
    if v is None:
        return "NULL"
    if isinstance(v, float):
        return f"real {v!r}"
    if isinstance(v, int):
        return f"integer {v}"
    kind = "blob" if isinstance(v, bytes) else "text"
    raw = v if isinstance(v, bytes) else v.encode("utf-8", "surrogateescape")
    return f"{kind} of {len(raw)} bytes {raw[:12].hex()}{'...' if len(raw) > 12 else ''}"


def same(a, b):
    if isinstance(a, float) and isinstance(b, float):
        return struct.pack("<d", a) == struct.pack("<d", b)
    return type(a) is type(b) and a == b


def check(db_path, mode):
    db = sqlite3.connect(db_path)
    db.text_factory = lambda b: b.decode("utf-8", "surrogateescape")
    for fam, cols in FAMILIES.items():
        rows = plan(cols)
        for path in PATHS[fam]:
            table = f"{fam}_{mode}_{path}"
            use = [c for c in cols if not (path == "block" and c[1] == "strL")]
            got = db.execute("select sql from sqlite_master where name = ?", (table,)).fetchone()
            if not got:
                print(f"{table}: not written")
                continue
            # The same values written by python into a table of the same
            # declaration: what sqlite3 makes of them is the reference.
            ref = sqlite3.connect(":memory:")
            ref.text_factory = db.text_factory
            ref.execute("create table ref " + got[0][got[0].index("("):])
            names = [c[0] for c in use]
            cells = [[expected(fam, path, c[0], c[1], c[2][r[cols.index(c)]]) for c in use] for r in rows]
            ref.executemany(f"insert into ref ({', '.join(names)}) values ({', '.join('?' * len(names))})", cells)
            want = ref.execute(f"select {', '.join(names)} from ref order by rowid").fetchall()
            have = db.execute(f"select {', '.join(names)} from \"{table}\" order by rowid").fetchall()
            diffs = []
            if len(have) != len(want):
                diffs.append(f"{len(have)} rows where {len(want)} were written")
            for r, (w, h) in enumerate(zip(want, have), 1):
                for n, a, b in zip(names, w, h):
                    if not same(a, b):
                        diffs.append(f"row {r} {n}: wrote {cell_text(a)}, sqlite3 reads {cell_text(b)}")
            if diffs:
                print(f"{table}: {len(diffs)} cells differ")
                for d in diffs[:3]:
                    print("  " + d)
            else:
                print(f"{table}: {len(want)} rows, every cell as written")


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2], sys.argv[3])
    else:
        check(sys.argv[2], sys.argv[3])
