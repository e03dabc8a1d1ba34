#!/usr/bin/env python3
"""PostScript graphs that embed a TrueType face, through the real program:
a do-file in a scratch folder draws text in DejaVu Sans and translates the
graph to PostScript; the font program in the file is read back (its header
lines, its hexadecimal eexec part decrypted), handed to Ghostscript and to
fontconfig's fc-scan, and compared with a second and a third conversion.
Faces the converter cannot take fall back to Helvetica.

    ps_truetype_test.py build/orvel tests/fixtures/fonts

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

ORVEL, FIXTURES = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
DEJAVU = "/usr/share/fonts/truetype/dejavu"
FAILURES = []
SKIPPED = []


def check(ok, what):
    if not ok:
        FAILURES.append(what)
        print("FAILED: " + what)


GRAPH = """set graphexttext on
gdi init 6 4 255 255 255
gdi exttext 100 100 Hello
gdi end
"""


def run_do(folder, name, text):
    path = os.path.join(folder, name)
    with open(path, "w") as f:
        f.write(text)
    r = subprocess.run([ORVEL, "-q", "do", name], cwd=folder, stdin=subprocess.DEVNULL,
                       capture_output=True, text=True, timeout=120)
    check(r.returncode == 0, "%s: exit code %d" % (name, r.returncode))
    check(not re.search(r"^r\(\d+\);", r.stdout, re.M), "%s: an error in\n%s" % (name, r.stdout))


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

        gs = shutil.which("gs")
        if gs:
            for name in ("g.ps", "otto.ps"):
                r = subprocess.run([gs, "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=nullpage",
                                    os.path.join(scratch, name)], capture_output=True, text=True, timeout=120)
                check(r.returncode == 0 and "Error" not in r.stdout + r.stderr,
                      "Ghostscript renders %s: %s%s" % (name, r.stdout, r.stderr))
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
