"""Runs `do DOFILE` in `orvel -q` with its standard input in one of three
states and prints what the session printed:

  closed    a pipe whose writer has closed it (printf ... | orvel -q)
  open      a pipe whose writer stays until the do-file has ended, as a
            front end that drives orvel holds it
  terminal  a pseudo-terminal, orvel's standard input and output both

Usage: input_state.py STATE ORVEL DOFILE (run in the do-file's folder).
The session ends with `exit, clear` once the do-file's last line, a
`display` of the marker below, has shown; a session that shows nothing for
BENCH_DRIVE_SECONDS (120) seconds is ended and the run fails.
"""
import os
import pty
import select
import subprocess
import sys
import time

MARK = b"input_state: done"


def wait_for_mark(read, deadline):
    out = b""
    while MARK not in out:
        left = deadline - time.monotonic()
        if left <= 0:
            raise SystemExit("input_state: the session did not end its do-file in time")
        chunk = read(left)
        if not chunk:
            break
        out += chunk
    return out


def main():
    state, orvel, dofile = sys.argv[1:4]
    with open("input_state.do", "w") as f:
        f.write(f'do {dofile}\ndisplay "{MARK.decode()}"\n')
    lines = b"do input_state.do\n"
    deadline = time.monotonic() + float(os.environ.get("BENCH_DRIVE_SECONDS", "120"))
    if state == "closed":
        p = subprocess.run([orvel, "-q"], input=lines + b"exit, clear\n", stdout=subprocess.PIPE, check=False)
        sys.stdout.write(p.stdout.decode(errors="replace"))
        return
    if state == "open":
        p = subprocess.Popen([orvel, "-q"], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        p.stdin.write(lines)
        p.stdin.flush()
        fd = p.stdout.fileno()

        def read(left):
            r, _, _ = select.select([fd], [], [], left)
            return os.read(fd, 65536) if r else b""

        out = wait_for_mark(read, deadline)
        p.stdin.write(b"exit, clear\n")
        p.stdin.close()
        out += p.stdout.read()
        p.wait()
        sys.stdout.write(out.decode(errors="replace"))
        return
    if state == "terminal":
        pid, fd = pty.fork()
        if pid == 0:
            os.execv(orvel, [orvel, "-q"])
        os.write(fd, lines)

        def read(left):
            r, _, _ = select.select([fd], [], [], left)
            try:
                return os.read(fd, 65536) if r else b""
            except OSError:
                return b""

        out = wait_for_mark(read, deadline)
        os.write(fd, b"exit, clear\r")
        while True:
            chunk = read(10)
            if not chunk:
                break
            out += chunk
        os.waitpid(pid, 0)
        sys.stdout.write(out.decode(errors="replace").replace("\r\n", "\n"))
        return
    raise SystemExit(f"input_state: no input state {state}")


main()
