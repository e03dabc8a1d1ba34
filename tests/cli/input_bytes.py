#!/usr/bin/env python3
# A line runs the same whether it comes from a do-file, through a pipe or
# typed at a terminal: a NUL, another control byte or the byte 255 in it is
# dropped and the rest of the line runs whole, with a note after its echo
# that says how many bytes were left out. It is never cut at the byte, split
# into two commands there, nor kept from the echo.
import os
import pty
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from sealed_env import sealed_env  # noqa: E402

ORVEL = os.path.abspath(sys.argv[1])
WAIT = 30  # seconds for any one thing to appear (the sanitizer build is slow)

SETUP = [b"set obs 5", b"generate b = _n"]
# The line, the command that shows what it did, the result it shows, and
# whether a terminal takes the line as typed text (a control byte typed
# there is an editing key, and a typed line's echo is the editor's own).
CASES = [
    (b"drop if b > 1\x00 & b < 3", b'display "c1 " _N', r"c1 4", True),
    (b"generate x\x00y = 2", b'display "c2 " xy', r"c2 2", True),
    (b"generate p\xffq = 3", b'display "c3 " pq', r"c3 3", True),
    (b'\xffdisplay "c4 " 5', None, r'\. display "c4 " 5\n\(1 byte that is not text left out of the line\)\nc4 5', False),
    (b'display "c5 " 1\x03 + 1', None, r"c5 2", False),
    (b'display "c6 a\x1bb\x01c"', None, r"c6 abc", False),
]

failures = []


def fail(what):
    failures.append(what)
    print("FAIL: " + what, file=sys.stderr)


def lines_of(cases):
    out = list(SETUP)
    for line, show, _, _ in cases:
        out.append(line)
        if show:
            out.append(show)
    return b"".join(n + b"\n" for n in out)


def note_of(line):
    """The echo of a line as it runs and the note that follows it."""
    left = sum(1 for b in line if (b < 32 and b != 9) or b == 255)
    shown = bytes(b for b in line if not ((b < 32 and b != 9) or b == 255)).decode()
    what = "1 byte that is not text" if left == 1 else f"{left} bytes that are not text"
    return f". {shown}\n({what} left out of the line)\n"


def check(path, text, cases, notes=True):
    for line, _, result, _ in cases:
        if not re.search(r"(^|\n)" + result + r"\n", text):
            fail(f"{path}: {line!r} should show [{result}] in:\n{text}")
        if notes and note_of(line) not in text:
            fail(f"{path}: {line!r} should be echoed and noted as [{note_of(line)}] in:\n{text}")
    if re.search(r"r\(\d+\);", text):
        fail(f"{path}: a line was refused:\n{text}")


def run_piped(home, data):
    return subprocess.run([ORVEL, "-q"], input=data, capture_output=True, cwd=home,
                          env=sealed_env(home), timeout=120).stdout.decode("utf-8", "replace")


def typed(home, cases):
    """Types each line at a terminal and returns what the screen shows."""
    env = sealed_env(home, TERM="xterm", INPUTRC="/dev/null")
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(home)
        os.execve(ORVEL, [ORVEL, "-q"], env)
    raw = b""

    def prompt_after(mark):
        """Reads until the editor shows a prompt again after position mark."""
        nonlocal raw
        end = time.monotonic() + WAIT
        while not (raw.endswith(b"\x1b[K. ") and (mark < 0 or b"\n" in raw[mark:])):
            left = end - time.monotonic()
            if left <= 0 or not select.select([fd], [], [], left)[0]:
                return False
            try:
                data = os.read(fd, 65536)
            except OSError:
                return False
            if not data:
                return False
            raw += data
        return True

    if not prompt_after(-1):
        fail("typed: no first prompt")
    for line in lines_of(cases).splitlines():
        mark = len(raw)
        os.write(fd, line + b"\r")
        if not prompt_after(mark):
            fail(f"typed: no prompt after {line!r}")
            break
    os.write(fd, b"exit, clear\r")
    end = time.monotonic() + WAIT
    while time.monotonic() < end:
        done, _ = os.waitpid(pid, os.WNOHANG)
        if done:
            break
        if select.select([fd], [], [], 0.1)[0]:
            try:
                raw += os.read(fd, 65536)
            except OSError:
                pass
    else:
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)
    os.close(fd)
    text = raw.decode("utf-8", "replace")
    text = re.sub(r"\x1b\[[0-9;?]*[ -/]*[@-~]|\x1b[()][0-9A-Za-z]|\x1b[=>]|\x1b\][^\x07]*\x07", "", text)
    return text.replace("\r", "")


def main():
    # Named for this process (cmake/test_homes.cmake removes what a killed run left).
    home = tempfile.mkdtemp(prefix=f"orvel-inputbytes-{os.getpid()}-")
    try:
        data = lines_of(CASES)
        check("piped", run_piped(home, data), CASES)
        with open(os.path.join(home, "bytes.do"), "wb") as f:
            f.write(data)
        check("do-file", run_piped(home, b"do bytes.do\n"), CASES)
        at_terminal = [c for c in CASES if c[3]]
        # A terminal's editor takes some of these bytes as keys of its own,
        # so what reaches the line (and its note) is the editor's affair.
        check("typed", typed(home, at_terminal), at_terminal, notes=False)
    finally:
        shutil.rmtree(home, ignore_errors=True)
    sys.exit(1 if failures else 0)


main()
