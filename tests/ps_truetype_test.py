#!/usr/bin/env python3
"""PostScript graphs that embed a TrueType face, through the real program:
a do-file in a scratch folder draws text in DejaVu Sans and translates the
graph to PostScript; the font program in the file is read back (its header
lines, its hexadecimal eexec part decrypted), handed to Ghostscript and to
fontconfig's fc-scan, and compared with a second and a third conversion.
Faces the converter cannot take fall back to Helvetica.

    ps_truetype_test.py build/orvel tests/fixtures/fonts

The graphs draw in black on white, and Ghostscript renders the PostScript
and an EPS file made the same way to pictures in which the text must leave
ink; styled runs ({bf:}, {it:}, {sup:}) embed the bold and oblique faces and
raise the superscript. Every session runs sealed in a home of its own
(sealed_env.py).

Ghostscript and fc-scan are checked only where they are installed; when
either is missing everything else still runs and the test ends as skipped
(77) instead of passed.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sealed_env import sealed_env  # noqa: E402

ORVEL, FIXTURES = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
DEJAVU = "/usr/share/fonts/truetype/dejavu"
FAILURES = []
SKIPPED = []


def check(ok, what):
    if not ok:
        FAILURES.append(what)
        print("FAILED: " + what)


# Black text (pen 1) on white, large enough to be seen at 72 dpi.
GRAPH = """set graphexttext on
gdi init 6 4 255 255 255, usepens
gdi pen = 1
gdi penchange
gdi textsize = 1500
gdi exttext 2000 18000 Hello
gdi end
"""


def styled(text):
    """A graph of one line of styled text, in black, as GRAPH draws."""
    return GRAPH.replace("Hello", text)


def run_do(folder, name, text):
    path = os.path.join(folder, name)
    with open(path, "w") as f:
        f.write(text)
    home = os.path.join(folder, "home")
    os.makedirs(home, exist_ok=True)
    r = subprocess.run([ORVEL, "-q", "do", name], cwd=folder, stdin=subprocess.DEVNULL, env=sealed_env(home),
                       capture_output=True, text=True, timeout=120)
    check(r.returncode == 0, "%s: exit code %d" % (name, r.returncode))
    check(not re.search(r"^r\(\d+\);", r.stdout, re.M), "%s: an error in\n%s" % (name, r.stdout))


def png_rows(path):
    """The rows of an 8-bit RGB PNG (what gs -sDEVICE=png16m writes) as
    lists of (r, g, b), its filters undone."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        n = int.from_bytes(data[pos:pos + 4], "big")
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            width, height = int.from_bytes(body[:4], "big"), int.from_bytes(body[4:8], "big")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw, stride, rows, prev = zlib.decompress(idat), width * 3, [], bytearray(width * 3)
    for y in range(height):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 3] if i >= 3 else 0
            b, c = prev[i], prev[i - 3] if i >= 3 else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[i:i + 3]) for i in range(0, stride, 3)])
        prev = line
    return rows


def ink_box(gs, path, scratch):
    """The box (left, top, right, bottom) of the dark pixels of a
    PostScript or EPS file rendered at 72 dpi, or None when it has none."""
    png = os.path.join(scratch, os.path.basename(path) + ".png")
    r = subprocess.run([gs, "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-sDEVICE=png16m", "-r72",
                        "-sOutputFile=" + png, path], capture_output=True, text=True, timeout=120)
    check(r.returncode == 0, "Ghostscript renders %s: %s%s" % (path, r.stdout, r.stderr))
    if r.returncode != 0:
        return None
    dark = [(x, y) for y, row in enumerate(png_rows(png)) for x, px in enumerate(row) if sum(px) < 300]
    if not dark:
        return None
    xs, ys = [x for x, _ in dark], [y for _, y in dark]
    return min(xs), min(ys), max(xs), max(ys)


def font_program(ps):
    """The embedded font program, from its first line to cleartomark."""
    a = ps.find(b"%!PS-AdobeFont-1.0:")
    b = ps.find(b"cleartomark\n", a)
    if a < 0 or b < 0:
        return None
    return ps[a:b + len(b"cleartomark\n")]


def decrypt_eexec(program):
    start = program.index(b"currentfile eexec\n") + len(b"currentfile eexec\n")
    lines = program[start:].split(b"\n")
    hexpart = b""
    for line in lines:
        if line == b"0" * 64:
            break
        hexpart += line
    data = bytes.fromhex(hexpart.decode("ascii"))
    key, plain = 55665, bytearray()
    for c in data:
        plain.append(c ^ (key >> 8))
        key = ((c + key) * 52845 + 22719) & 0xFFFF
    return bytes(plain)


def main():
    scratch = tempfile.mkdtemp(prefix="ps-truetype-")
    try:
        embed = GRAPH + 'translate @Graph g.ps, fontface("DejaVu Sans") fontdir("%s")\n' % DEJAVU
        # A second graph file of the same session must embed the face again.
        run_do(scratch, "g.do", embed + embed.replace("g.ps", "g2.ps"))
        run_do(scratch, "again.do", embed.replace("g.ps", "g3.ps"))
        with open(os.path.join(scratch, "g.ps"), "rb") as f:
            ps = f.read()
        lines = ps.split(b"\n")

        # The program's lines, and in this order its start, its eexec part
        # and the procedure that selects the face.
        for want in (b"/FontName /DejaVuSans-0 def", b"/FontMatrix [0.001 0 0 0.001 0 0] def",
                     b"/ItalicAngle 0.000000 def"):
            check(want in lines, "g.ps holds %r" % want)
        at = -1
        for want in (b"%!PS-AdobeFont-1.0: DejaVuSans Copyright [c] 2003 by Bitstream, Inc. All Rights Reserved.",
                     b"currentfile eexec", b"cleartomark",
                     b"/fntsize {/DejaVuSans-0 findfont exch scalefont setfont } def"):
            found = [i for i, l in enumerate(lines) if l == want and i > at]
            check(bool(found), "g.ps holds, after the lines before it: %r" % want)
            if found:
                at = found[0]

        program = font_program(ps)
        check(program is not None, "g.ps holds a font program")
        if program is None:
            return
        plines = program.split(b"\n")
        e = plines.index(b"currentfile eexec")
        c = plines.index(b"cleartomark")
        body = plines[e + 1:c]
        zeros = [l for l in body if l == b"0" * 64]
        hexes = body[:len(body) - len(zeros)]
        check(len(zeros) == 8 and body[-8:] == [b"0" * 64] * 8, "8 lines of 64 zeros before cleartomark")
        check(len(hexes) > 100, "a long eexec part")
        check(all(re.fullmatch(rb"[0-9A-F]{64}", l) for l in hexes[:-1]), "hex lines of 64 digits")
        check(re.fullmatch(rb"[0-9A-F]{1,64}", hexes[-1]) is not None, "a last hex line of at most 64 digits")

        plain = decrypt_eexec(program)
        check(plain[:4] == b"\0\0\0\0", "the eexec part starts with 4 zero bytes")
        for want in (b"dup /Private 16 dict dup begin", b"/MinFeature {16 16} def", b"/password 5839 def"):
            check(want in plain, "the eexec part holds %r" % want)
        check(re.search(rb"/CharStrings \d+ dict dup begin", plain) is not None, "the eexec part has charstrings")

        # Conversions differ only in their creation dates.
        for other in ("g2.ps", "g3.ps"):
            with open(os.path.join(scratch, other), "rb") as f:
                p2 = font_program(f.read())
            check(p2 is not None, other + " embeds the face too")
            if p2 is None:
                continue
            a = [l for l in program.split(b"\n") if not l.startswith(b"%%CreationDate:")]
            b = [l for l in p2.split(b"\n") if not l.startswith(b"%%CreationDate:")]
            check(a == b, "g.ps and %s differ only in %%%%CreationDate:" % other)
            check(len(a) == len(program.split(b"\n")) - 1, "one %%CreationDate: line")

        # Faces the converter cannot take: an "OTTO" file and a TrueType file
        # without its loca table draw in the fallback, with nothing of them
        # written.
        otto_dir = os.path.join(scratch, "otto")
        os.mkdir(otto_dir)
        with open(os.path.join(FIXTURES, "basic.ttf"), "rb") as f:
            basic = f.read()
        with open(os.path.join(otto_dir, "otto.ttf"), "wb") as f:
            f.write(b"OTTO" + basic[4:])
        run_do(scratch, "fallback.do",
               GRAPH + 'translate @Graph otto.ps, fontface("Test Sans") fontdir("%s")\n' % otto_dir +
               'translate @Graph broken.ps, fontface("Broken Sans") fontdir("%s")\n' % os.path.join(FIXTURES, "broken"))
        for name in ("otto.ps", "broken.ps"):
            with open(os.path.join(scratch, name), "rb") as f:
                fb = f.read()
            check(b"%!PS-AdobeFont" not in fb, name + " holds no font program")
            check(b"\n/fntsize {/Helvetica-0 findfont exch scalefont setfont } def" in fb,
                  name + " draws in /Helvetica-0")

        left = sorted(n for n in os.listdir(scratch) if n.endswith((".afm", ".enc")))
        check(not left, "no .afm or .enc file appears: %s" % left)

        # Styled runs: the bold and oblique faces are embedded beside the
        # regular one, and a superscript stands above the line.
        # (The printed page's logo stays off, so that all the ink is text.)
        face = ' fontface("DejaVu Sans") fontdir("%s") logo(off)\n' % DEJAVU
        run_do(scratch, "styles.do",
               GRAPH + "translate @Graph ink.ps," + face + "translate @Graph ink.eps," + face +
               styled("a{bf:B}c") + "translate @Graph bold.ps," + face +
               styled("a{it:I}c") + "translate @Graph italic.ps," + face +
               styled("aac") + "translate @Graph plain.ps," + face +
               styled("a{sup:a}c") + "translate @Graph sup.ps," + face)
        for name, want in (("bold.ps", b"/FontName /DejaVuSans-Bold-0 def"),
                           ("italic.ps", b"/FontName /DejaVuSans-Oblique-0 def")):
            with open(os.path.join(scratch, name), "rb") as f:
                got = f.read().split(b"\n")
            check(want in got, "%s embeds the styled face: %r" % (name, want))
            check(b"/FontName /DejaVuSans-0 def" in got, name + " embeds the regular face too")

        gs = shutil.which("gs")
        if gs:
            for name in ("otto.ps",):
                r = subprocess.run([gs, "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=nullpage",
                                    os.path.join(scratch, name)], capture_output=True, text=True, timeout=120)
                check(r.returncode == 0 and "Error" not in r.stdout + r.stderr,
                      "Ghostscript renders %s: %s%s" % (name, r.stdout, r.stderr))
            # "Hello" leaves ink where it is drawn, in the PostScript file and
            # in the EPS file alike: a word's width, a line's height.
            for name in ("ink.ps", "ink.eps"):
                box = ink_box(gs, os.path.join(scratch, name), scratch)
                check(box is not None, name + " renders with ink")
                if box:
                    w, h = box[2] - box[0], box[3] - box[1]
                    check(20 <= w <= 200 and 5 <= h <= 60, "%s: the text's ink is a word's size: %s" % (name, box))
            plain = ink_box(gs, os.path.join(scratch, "plain.ps"), scratch)
            sup = ink_box(gs, os.path.join(scratch, "sup.ps"), scratch)
            check(plain is not None and sup is not None, "plain.ps and sup.ps render with ink")
            if plain and sup:
                check(sup[1] <= plain[1] - 2, "the superscript stands above the line: %s against %s" % (sup, plain))
        else:
            SKIPPED.append("Ghostscript (gs) is not installed")

        fc = shutil.which("fc-scan")
        if fc:
            pfa = os.path.join(scratch, "font.pfa")
            with open(pfa, "wb") as f:
                f.write(program)
            r = subprocess.run([fc, "--format", "%{family}|%{fontformat}|%{postscriptname}\n", pfa],
                               capture_output=True, text=True, timeout=60)
            check(r.returncode == 0 and r.stdout.strip() == "DejaVu Sans|Type 1|DejaVuSans-0",
                  "fc-scan reads the font program: %r %r" % (r.stdout, r.stderr))
        else:
            SKIPPED.append("fc-scan (fontconfig) is not installed")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
    if FAILURES:
        print("%d failed" % len(FAILURES))
        sys.exit(1)
    if SKIPPED:
        print("skipped: " + "; ".join(SKIPPED))
        sys.exit(77)
    print("all checks passed")
