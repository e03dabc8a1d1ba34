#!/usr/bin/env python3
# Typing at a terminal: orvel runs on a pseudo-terminal of 80 by 24 and the
# test types as a person would (keys, Ctrl-C, answers to -more-) and reads
# what the screen receives. Two sessions share one data folder, so the
# second recalls what the first typed.
import fcntl
import os
import pty
import re
import select
import shutil
import signal
import stat
import struct
import sys
import tempfile
import termios
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from sealed_env import sealed_env  # noqa: E402

ORVEL = os.path.abspath(sys.argv[1])
WAIT = 30  # seconds for any one thing to appear (the sanitizer build is slow)
UP = "\x1b[A"
CTRL = {c: chr(ord(c) - 96) for c in "aekrsuw"}
CTRL_C = "\x03"

failures = []


def fail(what):
    failures.append(what)
    print("FAIL: " + what, file=sys.stderr)


def plain(raw):
    """The text that reached the screen, without control sequences."""
    text = raw.decode("utf-8", "replace")
    text = re.sub(r"\x1b\[[0-9;?]*[ -/]*[@-~]|\x1b[()][0-9A-Za-z]|\x1b[=>]|\x1b\][^\x07]*\x07", "", text)
    return text.replace("\r", "")


def sealed_environment(home):
    """The environment of a session in the scratch folder home, sealed from
    the user's settings (sealed_env.py): the data folder, where the history
    is kept, is home/data, home is the program's temporary folder and
    home/tmp that of what it starts."""
    env = sealed_env(home, os.path.join(home, "tmp"), XDG_DATA_HOME=os.path.join(home, "data"),
                     TERM="xterm", INPUTRC="/dev/null")
    env["ORVELTMP"] = home
    return env


# How the main thread of a process waits in poll or ppoll: "no limit", its
# limit as the kernel holds it, or None when it is not seen waiting there
# within WAIT seconds (or the machine's system call numbers are not known).
POLL_CALLS = {"x86_64": {"7": "poll", "271": "ppoll"}, "aarch64": {"73": "ppoll"}}.get(os.uname().machine)


def wait_of(pid):
    end = time.monotonic() + WAIT
    while POLL_CALLS and time.monotonic() < end:
        try:
            fields = open(f"/proc/{pid}/syscall").read().split()
        except OSError:
            return None
        call = POLL_CALLS.get(fields[0]) if fields else None
        if call == "poll":
            return "no limit" if int(fields[3], 16) in (0xFFFFFFFF, 0xFFFFFFFFFFFFFFFF) else f"limit {fields[3]}"
        if call == "ppoll":
            return "no limit" if int(fields[3], 16) == 0 else "a limit"
        time.sleep(0.02)
    return None


class Session:
    def __init__(self, home):
        env = sealed_environment(home)
        pid, fd = pty.fork()
        if pid == 0:
            os.chdir(home)
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
            os.execve(ORVEL, [ORVEL, "-q"], env)
        self.pid, self.fd, self.raw, self.mark = pid, fd, b"", 0
        self.prompt()

    def read_some(self, timeout):
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if not ready:
            return False
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            data = b""
        if not data:
            return None
        self.raw += data
        return True

    def text(self):
        return plain(self.raw[self.mark:])

    def type(self, keys):
        """Types keys; what is expected next must appear after this point."""
        self.mark = len(self.raw)
        os.write(self.fd, keys.encode())

    def expect(self, pattern, what, timeout=WAIT):
        end = time.monotonic() + timeout
        while not re.search(pattern, self.text()):
            left = end - time.monotonic()
            if left <= 0 or self.read_some(left) is None:
                fail(f"{what}: [{pattern}] did not appear in:\n{self.text()}")
                return False
        return True

    def settle(self, seconds=0.3):
        end = time.monotonic() + seconds
        while time.monotonic() < end and self.read_some(end - time.monotonic()) is not None:
            pass

    def prompt(self):
        """Waits until the editor shows its prompt."""
        end = time.monotonic() + WAIT
        while not self.raw.endswith(b"\x1b[K. "):
            left = end - time.monotonic()
            if left <= 0 or self.read_some(left) is None:
                fail("no prompt after:\n" + self.text())
                return

    def run(self, keys, result, what, ahead=False):
        """Types keys ending in Enter at the prompt (or ahead, while the last
        command may still run) and waits for a result line."""
        if not ahead:
            self.prompt()
        self.type(keys)
        return self.expect(r"\n" + result + r"\n", what)

    def sleeps(self, what):
        """The session, idle, sleeps until a key comes: it waits in poll
        with no time limit, not in one that wakes every few milliseconds."""
        if not POLL_CALLS:
            return
        how = wait_of(self.pid)
        if how != "no limit":
            fail(f"{what}: the idle session waits with {how or 'no poll seen'}")

    def wait_exit(self, what):
        end = time.monotonic() + WAIT
        while time.monotonic() < end:
            done, status = os.waitpid(self.pid, os.WNOHANG)
            if done:
                os.close(self.fd)
                return status
            self.read_some(0.1)
        fail(f"{what}: orvel did not end")
        os.kill(self.pid, signal.SIGKILL)
        os.waitpid(self.pid, 0)
        return None


def first_session(home):
    s = Session(home)
    s.sleeps("at the first prompt")
    s.run("display 6*7\r", "42", "a typed command runs")
    if s.text().count("display 6*7") != 1:
        fail("the typed line is shown more than once:\n" + s.text())
    s.run(UP + "\r", "42", "Up recalls the last command")
    # Ctrl-A/K empty the line, Ctrl-U drops what was typed, Ctrl-W the last
    # word; Ctrl-A again to mend the start, Ctrl-E back to the end.
    s.run("display 1+1" + CTRL["a"] + CTRL["k"] + "junk" + CTRL["u"] + "isplay 100+23" + CTRL["w"]
          + "3*41" + CTRL["a"] + "d" + CTRL["e"] + "\r", "123", "editing keys")
    s.run(CTRL["r"] + "6*7\r", "42", "Ctrl-R finds an earlier command", ahead=True)

    s.run("set obs 2\r", r"number of observations \(_N\) was 0, now 2", "set obs")
    # Typed while generate runs: the keys wait for the next prompt.
    s.type("generate longname = 1\r" + "list longn\t\r")
    s.expect(r" +\| longname \|", "Tab completes a variable name")
    with open(os.path.join(home, "pages.do"), "w") as f:
        f.write('display "from the file"\nforvalues i = 1/100 {\n    display "row `i\'"\n}\n')
    s.run("do pag\t\r", "from the file", "Tab completes a file name")
    s.expect(r"--more--", "the output pauses at a full page")
    s.sleeps("at -more-")
    if re.search(r"row 100\b", s.text()):
        fail("the output went on without waiting at -more-")
    s.type(" ")
    s.expect(r"--more--", "the space bar shows one more page")
    s.type("q")
    s.expect(r"--Break--\n\s*r\(1\);", "q at -more- stops the output")
    if re.search(r"row 100\b", s.text()):
        fail("the output went on after q")
    s.run("display 8\r", "8", "the prompt works after -more-")
    s.run("set httpproxypw hunter2\r", r"\(set httpproxypw preference recorded\)", "a password is set")

    # Ctrl-C at the prompt drops the line typed so far.
    s.prompt()
    s.type("display 999")
    s.expect(r"display 999", "the typed text is shown")
    s.type(CTRL_C)
    s.expect(r"\^C", "Ctrl-C is shown")
    s.sleeps("at the prompt after Ctrl-C")
    s.run("display 5\r", "5", "the prompt after Ctrl-C")
    if re.search(r"\n999\n|r\(\d+\);", s.text()):
        fail("the line dropped by Ctrl-C ran:\n" + s.text())

    # Ctrl-C during a command is Break. (Pressed until it shows, in case the
    # first comes before the command starts.)
    s.prompt()
    s.type("sleep 100000\r")
    s.settle(0.2)
    for _ in range(40):
        os.write(s.fd, CTRL_C.encode())
        s.settle(0.5)
        if "--Break--" in s.text():
            break
    s.expect(r"--Break--\n\s*r\(1\);", "Ctrl-C breaks a running command")
    s.run("display 9\r", "9", "the prompt after Break")
    s.prompt()
    s.type("exit, clear\r")
    if s.wait_exit("exit") != 0:
        fail("orvel did not end with status 0")


def second_session(home):
    s = Session(home)
    # The newest entry is "exit, clear"; the one before it is "display 9".
    s.run(UP + UP + "\r", "9", "Up recalls a command of the last session")
    s.prompt()
    s.type("set reventries 5\r")
    for n in range(6):
        s.run(f"display {n}+100\r", f"{100 + n}", "a command of the second session")
    s.prompt()
    s.type("exit\r")
    s.wait_exit("exit of the second session")


def main():
    # Named for this process (cmake/test_homes.cmake removes what a killed run
    # left), its number to seven digits so that the path is as long in every run.
    home = tempfile.mkdtemp(prefix=f"orvel-terminal-{os.getpid():07d}-")
    history = os.path.join(home, "data", "orvel", "history")
    try:
        first_session(home)
        if not os.path.exists(history):
            fail("no history file after the first session")
        else:
            mode = stat.S_IMODE(os.stat(history).st_mode)
            if mode != 0o600:
                fail(f"the history file has mode {mode:o}, not 600")
            lines = open(history).read().splitlines()
            if lines[:2] != ["display 6*7", "display 6*7"] or lines[-2:] != ["display 9", "exit, clear"]:
                fail(f"the history file holds {lines}")
            if "display 999" in lines:
                fail("a line dropped by Ctrl-C was kept")
            if "set httpproxypw ********" not in lines or any("hunter2" in n for n in lines):
                fail(f"the password is not masked in the history file: {lines}")
        second_session(home)
        lines = open(history).read().splitlines() if os.path.exists(history) else []
        if lines != [f"display {n}+100" for n in range(2, 6)] + ["exit"]:
            fail(f"with reventries 5 the history file holds {lines}")
        if [n for n in os.listdir(os.path.dirname(history)) if n != "history"]:
            fail("temporary files left in the data folder")
    finally:
        shutil.rmtree(home, ignore_errors=True)
    sys.exit(1 if failures else 0)


main()
