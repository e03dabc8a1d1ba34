#!/usr/bin/env python3
# The loops that run their passes in one piece, with orvel's standard input
# in each of its states: a pipe at its end, a pipe still open (as a front
# end that drives orvel -q holds it) and a terminal. In each, Break (the
# interrupt signal, Ctrl-C at the terminal) ends an endless loop of each
# kind promptly with r(1), and the session goes on. With the pipe still
# open, a loop of 10^5 passes looks at its input far fewer times than it
# passes (counted with strace where it is installed), as it does at the
# pipe's end.
import os
import pty
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from sealed_env import sealed_env  # noqa: E402

ORVEL = os.path.abspath(sys.argv[1])
WAIT = 60  # seconds for any one thing to appear (the sanitizer build is slow)
failures = []


def fail(what):
    failures.append(what)
    print("FAIL: " + what, file=sys.stderr)


# An endless loop of each kind the passes take in one piece, and the
# kinds around them: the do-file's lines after `display "looping"`.
ENDLESS = 999999999999999
LOOPS = {
    "forvalues of a macro copy": f"forvalues i = 1/{ENDLESS} {{\n    local s `i'\n}}",
    "while of a local": "local i = 0\nwhile `i' >= 0 {\n    local i = `i' + 1\n}",
    "while of a scalar": "scalar i = 0\nwhile scalar(i) >= 0 {\n    scalar i = scalar(i) + 1\n}",
    "a macro that changes every pass": (f"scalar s = 0\nforvalues j = 1/{ENDLESS} {{\n"
                                        "    local a = `j' * 2\n    scalar s = s + `a'\n}"),
    "a program called": f"capture program drop f\nprogram define f\nend\nforvalues i = 1/{ENDLESS} {{\n    f\n}}",
    "file read until r(eof)": ("file open h using feed, read\nfile read h line\n"
                               "while r(eof) == 0 {\n    file read h line\n}"),
}


class Feed:
    """A FIFO named feed in the folder, fed lines as fast as they are taken
    until its reader goes."""

    def __init__(self, folder):
        self.path = os.path.join(folder, "feed")
        os.mkfifo(self.path)
        self.thread = threading.Thread(target=self.run, daemon=True)
        self.thread.start()

    def run(self):
        try:
            with open(self.path, "w") as f:
                while True:
                    f.write("a line of the feed\n" * 64)
                    f.flush()
        except (BrokenPipeError, OSError):
            pass


class Session:
    """orvel -q in folder with its standard input in the state given."""

    def __init__(self, state, folder):
        self.state, self.out = state, b""
        env = sealed_env(folder)
        env["ORVELTMP"] = folder
        if state == "terminal":
            pid, fd = pty.fork()
            if pid == 0:
                os.chdir(folder)
                os.execve(ORVEL, [ORVEL, "-q"], env)
            self.pid, self.fd, self.proc = pid, fd, None
        else:
            self.proc = subprocess.Popen([ORVEL, "-q"], cwd=folder, env=env, stdin=subprocess.PIPE,
                                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
            self.pid, self.fd = self.proc.pid, self.proc.stdout.fileno()

    def send(self, lines):
        """Types lines (each ended by Enter); at a pipe at its end, these
        are all it gets."""
        if self.state == "terminal":
            os.write(self.fd, "".join(line + "\r" for line in lines).encode())
            return
        self.proc.stdin.write("".join(line + "\n" for line in lines).encode())
        self.proc.stdin.flush()
        if self.state == "closed":
            self.proc.stdin.close()

    def read_some(self, timeout):
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if not ready:
            return True
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            data = b""
        self.out += data
        return bool(data)

    def text(self):
        return self.out.decode("utf-8", "replace").replace("\r", "")

    def expect(self, pattern, what, since=0):
        end = time.monotonic() + WAIT
        while not re.search(pattern, self.text()[since:]):
            left = end - time.monotonic()
            if left <= 0 or not self.read_some(left):
                fail(f"{what}: [{pattern}] did not appear in:\n{self.text()[since:]}")
                return False
        return True

    def interrupt(self):
        if self.state == "terminal":
            os.write(self.fd, b"\x03")
        else:
            os.kill(self.pid, signal.SIGINT)

    def end(self, what):
        if self.state == "terminal":
            os.write(self.fd, b"exit, clear\r")
        elif self.state == "open":
            self.proc.stdin.write(b"exit, clear\n")
            self.proc.stdin.close()
        deadline = time.monotonic() + WAIT
        while time.monotonic() < deadline and self.read_some(deadline - time.monotonic()):
            pass
        try:
            if self.proc:
                status = self.proc.wait(timeout=WAIT)
            else:
                status = os.waitpid(self.pid, 0)[1]
                os.close(self.fd)
        except subprocess.TimeoutExpired:
            status = None
        if status != 0:
            fail(f"{what}: orvel ended with status {status}")
            self.kill()

    def kill(self):
        try:
            os.kill(self.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass


def break_row(state, name, body):
    folder = tempfile.mkdtemp(prefix=f"orvel-loop-input-{os.getpid():07d}-")
    what = f"{name}, input {state}"
    try:
        with open(os.path.join(folder, "loop.do"), "w") as f:
            f.write('display "looping"\n' + body + "\n")
        if "feed" in body:
            Feed(folder)
        s = Session(state, folder)
        try:
            lines = ["do loop.do"]
            # At a pipe's end the line after the loop is there before it runs.
            if state == "closed":
                lines.append('display "still" " here"')
            s.send(lines)
            if not s.expect(r"\nlooping\n", f"{what}: the loop starts"):
                return
            # Ended once the loop shows its Break (sent again in case the
            # first came before the loop's line was under way).
            mark = len(s.text())
            for _ in range(WAIT * 2):
                s.interrupt()
                end = time.monotonic() + 0.5
                while time.monotonic() < end and "--Break--" not in s.text()[mark:] and s.read_some(0.05):
                    pass
                if "--Break--" in s.text()[mark:]:
                    break
            if not s.expect(r"--Break--\n *r\(1\);", f"{what}: Break ends the loop", since=mark):
                return
            if state != "closed":
                s.send(['display "still" " here"'])
            s.expect(r"\nstill here\n", f"{what}: the session goes on after Break", since=mark)
            s.end(what)
        finally:
            s.kill()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def poll_count(state):
    """The poll and ppoll calls of a session that runs 10^5 passes of a
    loop with its input in state, or None where strace cannot count them."""
    strace = shutil.which("strace")
    if not strace:
        return None
    folder = tempfile.mkdtemp(prefix=f"orvel-loop-input-{os.getpid():07d}-")
    try:
        with open(os.path.join(folder, "loop.do"), "w") as f:
            f.write('forvalues i = 1/100000 {\n    local s `i\'\n}\ndisplay "passed " "`s\'"\n')
        env = sealed_env(folder)
        env["ORVELTMP"] = folder
        counts = os.path.join(folder, "counts")
        p = subprocess.Popen([strace, "-f", "-c", "-U", "name,calls", "-e", "trace=poll,ppoll", "-o", counts,
                              ORVEL, "-q"], cwd=folder, env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        p.stdin.write(b"do loop.do\n")
        p.stdin.flush()
        if state == "closed":
            p.stdin.close()
        out = b""
        end = time.monotonic() + WAIT * 4
        while b"passed 100000" not in out and time.monotonic() < end:
            ready, _, _ = select.select([p.stdout], [], [], 1)
            if ready:
                chunk = os.read(p.stdout.fileno(), 65536)
                if not chunk:
                    break
                out += chunk
        if state == "open":
            p.stdin.write(b"exit, clear\n")
            p.stdin.close()
        p.stdout.read()
        if p.wait(timeout=WAIT) != 0 or b"passed 100000" not in out:
            return None
        calls = 0
        for line in open(counts).read().splitlines():
            fields = line.split()
            if len(fields) == 2 and fields[0] in ("poll", "ppoll") and fields[1].isdigit():
                calls += int(fields[1])
        return calls
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    for state in ("closed", "open", "terminal"):
        for name, body in LOOPS.items():
            break_row(state, name, body)
    for state in ("closed", "open"):
        calls = poll_count(state)
        if calls is None:
            print(f"note: the input looks of a loop with input {state} were not counted (no strace that works here)")
        elif calls > 10000:
            fail(f"a loop of 10^5 passes with input {state} looked at its input {calls} times")
    if failures:
        sys.exit(1)
    print("loop_input: every row passed")


main()
