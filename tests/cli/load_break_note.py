#!/usr/bin/env python3
# A Break while a file loads is said once, as any Break is: "--Break--" and
# r(1) under the line the user typed, whatever kind of file was loading
# (an ado-file, a class file, a class file that a style or the scheme
# loads, a dialog file, a help file, a Trelm object file or library),
# wherever the Break came (a command the file runs, its reader waiting on
# the file before a command, inside a program's body, a class's body or a
# Trelm block), and when the load was itself begun by an ado-file loading.
# The session goes on. The Break comes from the loaded file itself (it
# interrupts its own session, as tests/cli/load_break.sh does) or, for a
# file that is a FIFO which gave some lines and then moves nothing, once
# the session waits on it.
import fcntl
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import termios
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "support"))
sys.path.insert(0, os.path.join(HERE, ".."))
import file_break  # noqa: E402
from sealed_env import sealed_env  # noqa: E402

ORVEL = os.path.abspath(sys.argv[1])
LIMIT = 60.0  # seconds for a session (the sanitizer build is slow)

# The lines by which a loaded file interrupts its session while tl_break is 1.
SELF = 'if "$tl_break" == "1" shell sh ctrl_c.sh\nif "$tl_break" == "1" sleep 200000\n'
# Run by the file's shell command: Ctrl-C (SIGINT) to the orvel process it
# runs under.
CTRL_C = """p=$PPID
exe=$(readlink -f "%s")
while [ "$p" -gt 1 ] && [ "$(readlink -f /proc/$p/exe)" != "$exe" ]; do
  p=$(awk '/^PPid:/ { print $2 }' /proc/$p/status)
done
kill -INT $p
"""


def outer(command):
    """An ado-file whose loading runs command."""
    return {"tlo.ado": "program define tlo\nend\n" + command + "\n"}


# The scheme of a graph object of class tlg, whose style thin is not read
# yet: setting it runs the _read_style program of tlg's class file.
STYLE_SETUP = [".tlsch = .null.new", ".tlsch.Declare tlg = .null.new",
               '.tlsch.tlg.Declare array _styles = {"thin"}', ".tlsch.tlg.Declare array _refs = {}",
               "local k `.tlsch.objkey'", 'set curscm "`k\'"']
STYLE_FILES = {"style.class": "class style {\ndouble styledex = 0\n}\n",
               "tlg.class": 'class tlg {\nstring color = "none"\n}, inherit(style)\n'
                            "program _read_style\n.tlst = .tlsty.new\nend\n"}

# kind, the files along the ado-path, the FIFO (its name and the lines it
# gives) or None, the lines typed.
ROWS = [
    ("ado-file, a command of the file", {"tlq.ado": "program define tlq\nend\n" + SELF}, None, ["tlq"]),
    ("ado-file, waiting before a command", {}, ("tlq.ado", "program define tlq\nend\n"), ["tlq"]),
    ("ado-file, inside a program's body", {}, ("tlq.ado", "program define tlq\ndisplay 1\n"), ["tlq"]),
    ("ado-file, inside a Trelm block", {}, ("tlq.ado", "program define tlq\nend\ntrelm:\nvoid _tlq()\n{\n"),
     ["tlq"]),
    ("ado-file loaded by an ado-file loading", dict(outer("tlq"), **{"tlq.ado": "program define tlq\nend\n" + SELF}),
     None, ["tlo"]),
    ("do-file run by run", {"tlr.do": 'display "runs"\n' + SELF}, None, ["run ado/tlr.do"]),
    ("class file, a command of the file", {"tlk.class": "class tlk {\ndouble x = 1\n}\n" + SELF}, None,
     [".tlo = .tlk.new"]),
    ("class file, inside the class's body", {}, ("tlk.class", "class tlk {\ndouble x = 1\n"), [".tlo = .tlk.new"]),
    ("class file, inside a Trelm block", {}, ("tlk.class", "class tlk {\n}\ntrelm:\nvoid _tlk()\n{\n"),
     [".tlo = .tlk.new"]),
    ("class file of a parent", {"tlp.class": "class tlp {\ndouble x = 1\n}\n" + SELF,
                                "tlk.class": "class tlk {\ndouble y = 2\n}, inherit(tlp)\n"}, None,
     [".tlo = .tlk.new"]),
    ("class file of a member", {"tlm.class": "class tlm {\ndouble x = 1\n}\n" + SELF,
                                "tlk.class": "class tlk {\ntlm m\n}\n"}, None, [".tlo = .tlk.new"]),
    ("class file loaded by an ado-file loading",
     dict(outer(".tlo = .tlk.new"), **{"tlk.class": "class tlk {\ndouble x = 1\n}\n" + SELF}), None, ["tlo"]),
    ("style read by a graph object", dict(STYLE_FILES, **{"tlsty.class": "class tlsty {\n}\n" + SELF}), None,
     STYLE_SETUP + [".tlgo = .tlg.new", ".tlgo.setstyle, style(thin)"]),
    ("scheme's style program", dict(STYLE_FILES, **{
        "tlscm.class": "class tlscm {\n}\nprogram style\n.tlsd = .tlsdata.new\nend\n",
        "tlsdata.class": "class tlsdata {\n}\n" + SELF}), None,
     [STYLE_SETUP[0].replace(".null.new", ".tlscm.new")] + STYLE_SETUP[1:] + [".tlgo = .tlg.new",
                                                                      ".tlgo.setstyle, style(scheme thin)"]),
    ("dialog file", {}, ("tld.dlg", ""), ["_dialog create tld"]),
    ("dialog file loaded by an ado-file loading", outer("_dialog create tld"), ("tld.dlg", ""),
     ["tlo"]),
    ("help file", {}, ("tlh.ovhlp", "Top\n"), ["help tlh"]),
    ("help file loaded by an ado-file loading", outer("help tlh"), ("tlh.ovhlp", "Top\n"), ["tlo"]),
    ("Trelm object file", {}, ("tlmo.mo", ""), ["trelm: tlmo()"]),
    ("Trelm object file loaded by an ado-file loading", outer("trelm: tlmo()"), ("tlmo.mo", ""), ["tlo"]),
    ("Trelm library", {}, ("ltlb.mlib", ""), ['set trelmlibs "ltlb"', "trelm: tlf()"]),
    ("Trelm library loaded by an ado-file loading", outer("trelm: tlf()"), ("ltlb.mlib", ""),
     ['set trelmlibs "ltlb"', "tlo"]),
]


def fifo_waits(pid, path, fd):
    """Whether the session waits on the FIFO with its lines all read."""
    unread = struct.unpack("i", fcntl.ioctl(fd, termios.FIONREAD, b"\0\0\0\0"))[0]
    return unread == 0 and file_break.waits(pid, path)


def session(work, files, fifo, lines):
    """What a session printed that lays files (and the FIFO) along its
    ado-path and types lines, the FIFO's wait broken off."""
    ado = os.path.join(work, "ado")
    os.makedirs(ado)
    with open(os.path.join(work, "ctrl_c.sh"), "w") as f:
        f.write(CTRL_C % ORVEL)
    for name, text in files.items():
        with open(os.path.join(ado, name), "w") as f:
            f.write(text)
    fd = path = None
    if fifo:
        path = os.path.join(ado, fifo[0])
        os.mkfifo(path)
        # Held open for reading and writing: the session's reader never
        # meets the FIFO's end and waits after its lines.
        fd = os.open(path, os.O_RDWR | os.O_NONBLOCK)
        os.write(fd, fifo[1].encode())
    typed = ['global S_ADO "ado;BASE"', "global tl_break 1"] + lines + ["global tl_break 0", 'display "still here"']
    out_path = os.path.join(work, "out")
    with open(out_path, "wb") as out:
        proc = subprocess.Popen([ORVEL, "-q"], stdin=subprocess.PIPE, stdout=out, stderr=subprocess.STDOUT,
                                cwd=work, env=sealed_env(os.path.join(work, "home")))
    proc.stdin.write(("\n".join(typed) + "\n").encode())
    proc.stdin.close()
    start = time.monotonic()
    signalled = 0.0
    while time.monotonic() - start < LIMIT and proc.poll() is None:
        # Sent again while the session still waits on the FIFO: the first
        # may come before the wait began.
        if fd is not None and time.monotonic() - signalled > 0.5 and fifo_waits(proc.pid, path, fd):
            proc.send_signal(2)
            signalled = time.monotonic()
        time.sleep(0.02)
    if proc.poll() is None:
        proc.kill()
    proc.wait()
    if fd is not None:
        os.close(fd)
    with open(out_path, "rb") as f:
        return f.read().decode("utf-8", "replace")


def judge(text):
    """What is wrong with a session's text (empty: right)."""
    bad = []
    lines = text.splitlines()
    notes = [i for i, line in enumerate(lines) if line == "--Break--"]
    if len(notes) != 1:
        bad.append(f"--Break-- said {len(notes)} times")
    for i in notes:
        if i + 1 >= len(lines) or lines[i + 1] != "r(1);":
            bad.append("--Break-- not followed by r(1);")
    if "still here" not in lines:
        bad.append("the session did not go on")
    return bad


def main():
    failed = 0
    for kind, files, fifo, lines in ROWS:
        work = tempfile.mkdtemp(prefix="orvel-cli-load-break-")
        try:
            text = session(work, files, fifo, lines)
        finally:
            shutil.rmtree(work, ignore_errors=True)
        bad = judge(text)
        if bad:
            failed += 1
            print(f"FAIL: {kind}: {'; '.join(bad)}\n  " + text.replace("\n", "\n  "))
    return 1 if failed else 0


sys.exit(main())
