#!/usr/bin/env python3
"""The text and XML writers and readers on every kind of value written after
every kind, through the real program, read back by pandas (and Python's
own XML parser) and by the program itself, cell for cell.

    text_every_kind_test.py build/orvel

Each variable of a generated table (byte, int, long, float, double, str1,
str2045, strL) holds the kinds its type can hold in the order of a de
Bruijn sequence, so that every kind follows every kind, in its column and
in the line. The program saves the table as a .dta file, which pandas
reads as the truth; it writes the table with _export_delimited, outsheet,
outfile (with a dictionary) and xmlsave (both forms); pandas reads every
text file and Python's XML parser every XML file, the program reads each
back (import delimited, infile, xmluse) and saves what it read as a .dta
file for pandas to compare. The readers (import delimited, insheet) read
the same table from a file pandas writes. (R's files are read in the
transcripts of fileio, from fixtures R wrote.)

What a format cannot hold is expected as the writer's note says it goes: a
text file ends a strL at its first NUL byte; outsheet keeps 2,045 bytes of
a strL; XML leaves out control characters; the readers' own rules (insheet
turns a line end in quotes into a blank and keeps 2,045 bytes of a field,
infile keeps 100,000 of a field and trims a text's blanks; a display
format shows a negative zero as 0).
"""

import ast
import csv
import math
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sealed_env import sealed_env  # noqa: E402

try:
    import pandas as pd
except ImportError:  # pandas is installed by scripts/install-deps
    print("pandas is missing: install python3-pandas")
    sys.exit(1)

ORVEL = os.path.abspath(sys.argv[1])
FAILURES = []
MISSING = ["."] + ["." + chr(c) for c in range(ord("a"), ord("z") + 1)]

# The kinds of each variable, as expressions of the program's own language.
NUMBERS = ["0", "-0", "5e-324", "-5e-324", "2.2250738585072014e-308", "c(maxdouble)", "c(mindouble)",
           "2^53", "-2^53", "2^53 + 2", "0.1", "1/3", "9.3", "12.3", "-1.5", "8.3", "1e-30", "4e-26",
           "1.234567890123e-10", "123456.789", "1e22", "1e-300", "c(maxfloat)", "c(minfloat)", "1.4e-45",
           "16777217", "-2147483647", "2147483620", "32740", "-32767", "100", "-127", "1", "-1"]
INTEGERS = {"byte": ["0", "1", "-1", "100", "-127", "-0"],
            "int": ["0", "-1", "32740", "-32767", "100"],
            "long": ["0", "-1", "2147483620", "-2147483647", "32741"]}
BIG = ("2045", "2046", "32767", "32768", "100000")
TEXTS = ['""', '"a"', '"é"', '"😀"', '"0"', '"-0"', '"NA"', '"a,b"', "`\"say \"hi\"\"'", '"   "', '" lead"',
         '"trail "', '"two" + char(10) + "lines"', '"cr" + char(13) + char(10) + "lf"',
         '"tab" + char(9) + "x"', '"<&>"', 'char(0) + "first"', '"in" + char(0) + "side"',
         '"last" + char(0)', '"x" * 681 + "é" * 682', '"😀" * 511']
LONG = ['"%s" * %s' % (c, n) for c in ("a", "é", "😀") for n in BIG] + \
       ['"é" * 1200 + char(0) + "b"', '"😀" * 9000 + char(0)', 'char(0) + "a" * 40000']
STR1 = ['""', '"a"', '","', '" "', '"0"', '"."']


def de_bruijn(k):
    """A cyclic sequence of 0..k-1 in which every ordered pair occurs once:
    the Lyndon words of length 1 and 2 in order, and the first again at the
    end."""
    seq = []
    for a in range(k):
        seq.append(a)
        for b in range(a + 1, k):
            seq += [a, b]
    return seq + seq[:1]


def columns():
    """(name, type, kinds) of the table's variables."""
    texts = TEXTS + LONG
    cols = [("b", "byte", INTEGERS["byte"] + MISSING), ("i", "int", INTEGERS["int"] + MISSING),
            ("l", "long", INTEGERS["long"] + MISSING), ("f", "float", NUMBERS + MISSING),
            ("d", "double", NUMBERS + MISSING), ("dn", "double", NUMBERS),
            ("s1", "str1", STR1), ("s", "str2045", [t for t in TEXTS if "char(0)" not in t]),
            ("L", "strL", texts)]
    # what a dictionary's data read back: no line end, not both quotes, no
    # tab (which reads as blanks to the next tab stop), no blank at an end
    # (taken off by the %s format outfile writes)
    plain = [t for t in texts if not re.search(r"char\((1[03]|9)\)|hi|   | lead|trail ", t)]
    cols += [("sd", "str2045", [t for t in plain if "char(0)" not in t and t not in LONG]), ("Ld", "strL", plain)]
    return cols


def build_do(cols):
    """The do-file that builds the table (seq.raw holds each column's kind
    numbers) and saves it as orig.dta."""
    n = max(len(de_bruijn(len(k))) for _, _, k in cols)
    names = " ".join("k_" + c for c, _, _ in cols)
    lines = ["_dsasys Nmax 100000", "set linesize 255",
             "infile %s using seq.raw, clear" % names]
    for c, t, kinds in cols:
        lines.append("generate %s %s = %s" % (t, c, '""' if t.startswith("str") else "."))
        for j, k in enumerate(kinds):
            lines.append("quietly replace %s = %s if k_%s == %d" % (c, k, c, j))
    lines.append("drop " + names)
    lines.append("save orig, replace")
    rows = []
    seqs = [de_bruijn(len(k)) for _, _, k in cols]
    for r in range(n):
        rows.append(" ".join(str(s[r % (len(s) - 1)]) for s in seqs))
    return "\n".join(lines) + "\n", "\n".join(rows) + "\n"


def run(home, do, name):
    path = os.path.join(home, name + ".do")
    with open(path, "w", encoding="utf-8") as f:
        f.write(do)
    env = sealed_env(home, os.path.join(home, "tmp"), LC_ALL="C.UTF-8")
    r = subprocess.run([ORVEL, "-q", "do", name + ".do"], cwd=home, stdin=subprocess.DEVNULL, capture_output=True,
                       timeout=1200, env=env)
    out = r.stdout.decode("utf-8", "replace")
    if r.returncode != 0 or re.search(r"^r\(\d+\);", out, re.M):
        FAILURES.append("%s.do failed:\n%s" % (name, out[-3000:]))
        print(FAILURES[-1])
    return out


def check(ok, what):
    if not ok:
        FAILURES.append(what)
        if len(FAILURES) <= 60:
            print("FAILED: " + what)


# ---- The truth and what a cell should be after each writer ----------------

def cells_of_dta(path):
    """A .dta file as pandas reads it: per column a list of cells, a number
    (a float, its sign kept), a missing value's text (".", ".a" ...) or a
    text (bytes)."""
    df = pd.read_stata(path, convert_missing=True, convert_categoricals=False)
    out = {}
    for c in df.columns:
        cells = []
        for v in df[c]:
            if isinstance(v, pd.io.stata.StataMissingValue):
                cells.append(str(v.string))
            elif isinstance(v, bytes):
                cells.append(v)
            elif isinstance(v, str) and v[:2] in ("b'", 'b"'):
                # a binary strL, which pandas gives as the text of its bytes
                cells.append(ast.literal_eval(v))
            elif isinstance(v, str):
                cells.append(v.encode("utf-8"))
            else:
                cells.append(float(v))
        out[c] = cells
    return out


def same_number(a, b):
    return a == b and math.copysign(1, a) == math.copysign(1, b)


def as_float32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def until_nul(b):
    k = b.find(b"\0")
    return b if k < 0 else b[:k]


def cut_whole(b, n):
    """The first n bytes or fewer of b, never inside a character."""
    if len(b) <= n:
        return b
    k = n
    while k > 0 and (b[k] & 0xC0) == 0x80:
        k -= 1
    return b[:k]


def describe(v):
    if isinstance(v, bytes):
        return "%d bytes %r%s" % (len(v), v[:24], "..." if len(v) > 24 else "")
    return repr(v)


def compare(where, col, got, want, float_col=False):
    """got and want: lists of cells of one column."""
    check(len(got) == len(want), "%s %s: %d cells, expected %d" % (where, col, len(got), len(want)))
    bad = 0
    for r, (g, w) in enumerate(zip(got, want)):
        if isinstance(w, float) and isinstance(g, float):
            ok = same_number(as_float32(g), as_float32(w)) if float_col else same_number(g, w)
        else:
            ok = g == w
        if not ok:
            bad += 1
            prev = want[r - 1] if r > 0 else None
            check(False, "%s %s[%d]: %s, expected %s (after %s)" % (where, col, r + 1, describe(g), describe(w),
                                                                     describe(prev)))
            if bad >= 5:
                check(False, "%s %s: more cells differ" % (where, col))
                return


# ---- Readers of what the program wrote -----------------------------------

def cells_of_text(texts, want_col):
    """Text fields as cells: numbers where the truth holds a number."""
    out = []
    for t, w in zip(texts, want_col):
        if isinstance(w, bytes):
            out.append(t.encode("utf-8", "surrogateescape") if isinstance(t, str) else t)
        elif t == "" or t in MISSING:
            out.append("." if t == "" else t)
        else:
            try:
                out.append(float(t))
            except ValueError:
                out.append("text " + t)
    return out


def read_text_file(path, sep, want, names=True):
    """Every field as its text, numbers where the truth holds numbers."""
    df = pd.read_csv(path, sep=sep, dtype=str, keep_default_na=False, encoding="utf-8",
                     encoding_errors="surrogateescape", engine="python",
                     header=0 if names else None, names=None if names else list(want))
    return {c: cells_of_text(list(df[c]), want[c]) for c in df.columns}


def numbers_by_pandas(where, path, sep, want, cols):
    """pandas' own reading of the numeric columns: a float column, each
    value as the truth (missing values of any code as NaN)."""
    df = pd.read_csv(path, sep=sep, usecols=cols, na_values=[""] + MISSING, keep_default_na=False,
                     float_precision="round_trip")
    for c in cols:
        check(df[c].dtype.kind in "fi", "%s %s: pandas read a column of %s" % (where, c, df[c].dtype))
        if df[c].dtype.kind not in "fi":
            continue
        got = [("." if math.isnan(v) else float(v)) for v in df[c]]
        exp = [("." if isinstance(w, str) else w) for w in want[c]]
        compare(where + " (pandas numbers)", c, got, exp, float_col=c == "f")


def xml_cells(path, want, excel):
    root = ET.parse(path).getroot()
    cols = [c for c in want if c not in ("L", "Ld")]
    out = {c: [] for c in cols}
    if excel:
        ns = {"ss": "urn:schemas-microsoft-com:office:spreadsheet"}
        rows = root.findall(".//ss:Row", ns)[1:]
        for row in rows:
            for c, cell in zip(cols, row.findall("ss:Cell", ns)):
                data = cell.find("ss:Data", ns)
                out[c].append(None if data is None else (data.text or ""))
    else:
        for o in root.iter("o"):
            for c, v in zip(cols, o.findall("v")):
                out[c].append(v.text or "")
    res = {}
    for c in cols:
        texts = out[c]
        cells = []
        for t, w in zip(texts, want[c]):
            if isinstance(w, bytes):
                cells.append((t or "").encode("utf-8"))
            elif t is None or t in MISSING:
                cells.append("." if t is None else t)
            else:
                cells.append(float(t))
        res[c] = cells
    return res


# ---- Expected cells after each writer and reader -------------------------

def expect(want, how):
    """The truth as a writer (and reader) leaves it."""
    out = {}
    for c, cells in want.items():
        e = []
        for v in cells:
            if isinstance(v, bytes):
                if "nul" in how or c in ("L", "Ld"):
                    v = until_nul(v) if how != "xml" else v
                if "outsheet" in how and c in ("L", "Ld"):
                    v = cut_whole(v, 2045)
                if "dictionary" in how:
                    v = cut_whole(v, 100000)  # what infile stores of a field
                if "insheet" in how:
                    v = insheet_text(v)
                if "xml" in how:
                    v = bytes(ch for ch in v if ch >= 0x20 or ch in (9, 10, 13))
            elif isinstance(v, str) and "nomissing" in how:
                v = "."
            elif isinstance(v, float) and "format" in how and v == 0:
                v = 0.0  # a display format shows a negative zero as 0
            e.append(v)
        out[c] = e
    return out


def insheet_text(v):
    """insheet's reading of a quoted field: a line end and the blanks
    after it are one blank, 2,045 bytes are kept (never inside a
    character), a NUL byte ends the text."""
    v = re.sub(rb"(\r\n|\r|\n)[ \r\n]*", b" ", v)
    return until_nul(cut_whole(v, 2045))


def orvel_reads(home, name):
    """What the program read, saved as name.dta."""
    return cells_of_dta(os.path.join(home, name + ".dta"))


# ---- The test ------------------------------------------------------------

def writers(home, want):
    out = run(home, WRITE_DO, "write")
    numeric = ["b", "i", "l", "f", "d", "dn"]
    # _export_delimited: every number as the shortest text that reads back,
    # a strL up to its first NUL byte (with the note)
    path = os.path.join(home, "e.csv")
    exp = expect(want, "nul")
    got = read_text_file(path, ",", want)
    for c in want:
        compare("_export_delimited", c, got[c], exp[c], float_col=c == "f")
    numbers_by_pandas("_export_delimited", path, ",", exp, numeric)
    check("strL values cut at a NUL byte" in out, "_export_delimited: no note of the NUL cuts")
    # outsheet, with formats of every digit
    exp = expect(want, "nul outsheet format")
    got = read_text_file(os.path.join(home, "o.tsv"), "\t", want)
    for c in want:
        compare("outsheet", c, got[c], exp[c], float_col=c == "f")
    # outfile, comma layout, missing values written: the numbers
    exp = expect({c: want[c] for c in numeric}, "format")
    got = read_text_file(os.path.join(home, "of.csv"), ",", exp, names=False)
    for c in exp:
        compare("outfile", c, got[c], exp[c], float_col=c == "f")
    # xmlsave: dataset XML and the workbook, the strL left out
    for excel, name in ((False, "x.xml"), (True, "xw.xml")):
        # (a workbook's cell of a missing value is empty)
        exp = expect({c: v for c, v in want.items() if c not in ("L", "Ld")}, "xml" + (" nomissing" if excel else ""))
        got = xml_cells(os.path.join(home, name), want, excel)
        for c in got:
            compare("xmlsave" + (" excel" if excel else ""), c, got[c], exp[c], float_col=c == "f")
    # the program's own readers of the same files
    # (a dictionary holds no line end in a text: the numbers only)
    for name, how, what, cols in (("r_e", "nul", "import delimited of _export_delimited", list(want)),
                                  ("r_of", "nul format dictionary", "infile of outfile's dictionary", numeric + ["sd", "Ld"]),
                                  ("r_x", "xml", "xmluse of xmlsave", [c for c in want if c not in ("L", "Ld")])):
        exp = expect({c: want[c] for c in cols}, how)
        got = orvel_reads(home, name)
        for c in exp:
            if c in got:
                compare(what, c, got[c], exp[c], float_col=c == "f")
            else:
                check(False, "%s: no variable %s" % (what, c))


WRITE_DO = """_dsasys Nmax 100000
use orig, clear
_export_delimited using e.csv, replace
format d dn %25.17g
format f %16.9g
outsheet using o.tsv, replace
outfile b i l f d dn using of.csv, comma wide missing replace
outfile b i l f d dn sd Ld using od.raw, dictionary replace
preserve
drop L Ld
xmlsave x, replace
xmlsave xw, doctype(excel) replace
restore
import delimited using e.csv, case(preserve) clear
save r_e, replace
infile using od.raw, clear
save r_of, replace
xmluse x, clear
save r_x, replace
"""


def readers(home, want):
    """The table as pandas writes it (texts in quotes), read by import
    delimited and, without its strLs (longer lines than it reads), by
    insheet."""
    frame = {}
    for c, cells in want.items():
        if any(isinstance(v, bytes) for v in cells):
            frame[c] = [v.decode("utf-8") for v in cells]
        else:
            frame[c] = [float("nan") if isinstance(v, str) else v for v in cells]
    df = pd.DataFrame(frame)
    df.to_csv(os.path.join(home, "p.csv"), index=False, quoting=csv.QUOTE_NONNUMERIC)
    df.drop(columns=["L", "Ld"]).to_csv(os.path.join(home, "ps.csv"), index=False, quoting=csv.QUOTE_NONNUMERIC)
    out = run(home, READ_DO, "read")
    check("fields cut at a NUL byte" in out, "import delimited: no note of the NUL cuts")
    plain = {c: [("." if isinstance(v, str) else v) for v in cells] for c, cells in want.items()}
    exp = expect(plain, "nul")
    got = orvel_reads(home, "r_p")
    for c in exp:
        if c in got:
            compare("import delimited of pandas", c, got[c], exp[c], float_col=c == "f")
        else:
            check(False, "import delimited of pandas: no variable " + c)
    exp = expect({c: v for c, v in plain.items() if c not in ("L", "Ld")}, "insheet")
    got = orvel_reads(home, "r_ps")
    for c in exp:
        name = c.lower()
        if name in got:
            compare("insheet of pandas", c, got[name], exp[c], float_col=c == "f")
        else:
            check(False, "insheet of pandas: no variable " + c)


READ_DO = """_dsasys Nmax 100000
import delimited using p.csv, case(preserve) asdouble clear
save r_p, replace
insheet using ps.csv, double clear
save r_ps, replace
"""


def main():
    home = tempfile.mkdtemp(prefix="orvel-kinds-")
    try:
        cols = columns()
        do, seq = build_do(cols)
        with open(os.path.join(home, "seq.raw"), "w") as f:
            f.write(seq)
        run(home, do, "build")
        if FAILURES:
            return 1
        want = cells_of_dta(os.path.join(home, "orig.dta"))
        writers(home, want)
        readers(home, want)
        print("%d failures" % len(FAILURES))
        return 1 if FAILURES else 0
    finally:
        if not os.environ.get("KEEP"):
            shutil.rmtree(home, ignore_errors=True)
        else:
            print(home)


if __name__ == "__main__":
    sys.exit(main())
