#!/usr/bin/env python3
"""graph export against translate, through the real program: a do-file in a
scratch folder draws a graph7 plot and a SEM diagram and writes each with
graph export (as(ps), as(eps)) and with translate; the files' own
%%BoundingBox lines and the box Ghostscript's bbox device measures from the
ink must agree between the two, and the measured box must not be empty.

    graph_export_bbox_test.py build/orvel

Without Ghostscript the comparison of the files' own boxes still runs and
the test ends as skipped (77).
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

ORVEL = os.path.abspath(sys.argv[1])
FAILURES = []

DO = """set obs 20
generate x = _n
generate y = mod(_n * 7, 11)
gr7 y x
graph export "g.eps", as(eps) preview(off)
translate @Graph "t_g.eps", translator(Graph2eps)
graph export "g.ps", as(ps)
translate @Graph "t_g.ps", translator(Graph2ps)
gdi init 6 4 255 255 255, sem name(d)
gdi linergb = 0 0 128
gdi penchange
gdi moveto 100 100
gdi lineto 2000 1500
gdi rectangle 300 300 600 400
gdi end
graph export "sem.eps", as(eps) preview(off)
translate @Graph "t_sem.eps", translator(Graph2eps)
graph export "sem.ps", as(ps)
translate @Graph "t_sem.ps", translator(Graph2ps)
"""


def check(ok, what):
    if not ok:
        FAILURES.append(what)
        print("FAILED: " + what)


def own_box(path):
    with open(path, "rb") as f:
        m = re.search(rb"^%%BoundingBox: *(.*)$", f.read(), re.M)
    return m.group(1).strip().decode() if m else None


def ink_box(path):
    r = subprocess.run(["gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=bbox", path],
                       capture_output=True, text=True, timeout=120)
    m = re.search(r"^%%BoundingBox: *(-?\d+) (-?\d+) (-?\d+) (-?\d+)", r.stderr, re.M)
    return tuple(int(v) for v in m.groups()) if m else None


def main():
    home = tempfile.mkdtemp(prefix="orvel-export-")
    try:
        with open(os.path.join(home, "export.do"), "w") as f:
            f.write(DO)
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"))
        r = subprocess.run([ORVEL, "-q", "do", "export.do"], cwd=home, stdin=subprocess.DEVNULL,
                           capture_output=True, text=True, timeout=120, env=env)
        check(r.returncode == 0, "export.do: exit code %d" % r.returncode)
        check(not re.search(r"^r\(\d+\);", r.stdout, re.M), "export.do: an error in\n" + r.stdout)
        have_gs = shutil.which("gs") is not None
        for name in ("g.eps", "g.ps", "sem.eps", "sem.ps"):
            ours, theirs = os.path.join(home, name), os.path.join(home, "t_" + name)
            if not (os.path.exists(ours) and os.path.exists(theirs)):
                check(False, "%s: not written" % name)
                continue
            if name.endswith(".eps"):
                box = own_box(ours)
                check(box is not None, "%s: no %%%%BoundingBox line" % name)
                check(box == own_box(theirs), "%s: %%%%BoundingBox %s, translate's %s" % (name, box, own_box(theirs)))
            if have_gs:
                a, b = ink_box(ours), ink_box(theirs)
                check(a is not None, "%s: Ghostscript measured no box" % name)
                check(a == b, "%s: ink box %s, translate's %s" % (name, a, b))
                check(a is not None and a[2] > a[0] and a[3] > a[1], "%s: empty ink box %s" % (name, a))
        if FAILURES:
            return 1
        return 0 if have_gs else 77
    finally:
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
