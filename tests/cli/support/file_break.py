"""Runs the rows of file_commands.txt, the lines of every built-in command
that opens a file to read or write, against files that never answer, and
says what each session showed. Shared by the console's test
(tests/cli/file_break.py) and the desktop's (tests/gui/dbus/file_break.dbs
lists the FIFO rows through `rows`).

A row is  NAME|KIND|CASES|LINE  where KIND is r (reads the file) or w
(writes it), followed by c when the command clears the data in memory by
design once the file opened, CASES the files tried (n: a FIFO that no one
opens from the other end; s: a FIFO whose other end is held open and moves
nothing; z: a link to /dev/zero; t: a FIFO fed a line of text every 20 ms,
for ever; f: a FIFO kept full of such lines, for ever; p: a FIFO that gave
64 KiB of such lines (blanks after the number) and then moves nothing, its
other end held open, tried once the command has read them all; e: a
FIFO fed from /dev/zero for ever, NUL bytes that never end a line, tried
once the command has read ZEROS of them, the session growing meanwhile
by less than GROWTH_LIMIT_KB; d: a folder; a capital letter: the command
ends by itself there, as its syntax or format reader says (a line reader
at the longest line it holds), and needs no Break) and LINE
the lines the user types, separated by " ;; ", with @ for the file's name
(@.EXT where the command wants the name to end in .EXT, @{NAME} where it
makes the name itself, @@{NAME} for the folder that holds that file, and
@-{NAME}, which stands for nothing, where the line reaches the file NAME
by a name of its own, as a class, an ado-file or a help topic is found
along the ado-path, of which the session's folder is a part). Lines after
" ;;; " are typed after the program, once its Break has shown (the close
of what the Break left open).
A NAME that begins with + is a command file's (import workbook), whose
reader is a library of its own rather than a built-in's.
The lines of a row run as one program, so that the Break ends them all.
"""

import fcntl
import os
import re
import stat
import struct
import subprocess
import sys
import termios
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.join(HERE, "file_commands.txt")
# What a session does before and after a row: data in memory, larger than
# the smallest pipe buffer once written, whose signature is compared.
SETUP = ["set obs 300", "forvalues i = 1/8 {", "generate double v`i' = _n * `i' + 0.25", "}",
         "label data \"held\"", "quietly outsheet using fbsrc.txt", "_datasignature"]
AFTER = ["_datasignature", "describe, short", 'display "still " "here"']
# Generous bounds: the sanitizer build is slow; a Break that works takes a
# few hundredths of a second.
BREAK_LIMIT = 5.0
# The bytes case p gives before it stops (a multiple of every reader's
# block).
PIECES = 65536
SESSION_LIMIT = 30.0
# A session still taking case e's bytes is not hung: its limit runs from
# the last time it read more, up to this far from its start (a reader that
# shows every byte, as type does, takes them at a few megabytes a second
# on two busy cores).
FEED_LIMIT = 240.0
# Far above what a session of the sanitizer build holds (a few hundred
# megabytes), far below what a reader that keeps an endless stream's line
# reaches before a Break or the session's limit.
MEMORY_LIMIT_KB = 1536 * 1024
# The NUL bytes case e gives before its Break, and the most the session may
# grow by meanwhile: a reader that keeps the line it was never given an end
# of grows by all of it, one that holds a piece of a few megabytes (help's
# bound) by less than half as much. Few enough for the slowest reader of
# the sanitizer build (a few megabytes a second) to take them well within
# the session's limit.
ZEROS = 32 << 20
GROWTH_LIMIT_KB = 24 << 10


def rows():
    out = []
    with open(TABLE, encoding="utf-8") as f:
        for line in f:
            if not line.strip() or line.startswith("#"):
                continue
            name, kind, cases, text = line.rstrip("\n").split("|", 3)
            text, _, after = text.partition(" ;;; ")
            named = re.search(r"@(?:@|-)?\{([^}]+)\}", text)
            ext = re.search(r"@(\.[A-Za-z]+)", text)
            out.append({"name": name, "kind": kind, "cases": cases, "lines": text.split(" ;; "),
                        "after": after.split(" ;; ") if after else [],
                        "file": named.group(1) if named else "target.fb" + (ext.group(1) if ext else "")})
    return out


def lay(line, path):
    """A line of a row with the file's name (and its folder's) in place."""
    folder = os.path.dirname(path) or "."
    line = re.sub(r" ?@-\{[^}]+\}", "", line)
    line = re.sub(r"@@\{[^}]+\}", lambda _: folder, line)
    return re.sub(r"@\{[^}]+\}|@\.[A-Za-z]+|@", lambda _: path, line)


def program_for(row, path):
    body = [lay(l, path) for l in row["lines"]]
    return ["capture program drop fb_row", "program define fb_row"] + body + ["end"]


# The writer of a stream that never ends (cases t, f and e): lines of one
# number, which every text reader takes, so that it reads on until a Break
# (a value a line, so that a reader that keeps the values reaches the
# session's limit of observations only long after the Break), or NUL
# bytes without a line end, which a line reader holds only up to its
# bound. The writer holds the FIFO open for reading and writing from
# before the session starts until it is ended, so that the FIFO always has
# a writer: a reader never meets its end, however often it opens the file
# again (some commands open a file twice) and however late the writer
# runs, and the writer never meets a closed FIFO. What no reader takes waits in the
# FIFO's buffer for the next.
FEEDER = r"""
import os, sys, time
path, slow = sys.argv[1], sys.argv[2] == "t"
chunk = b"\0" * 65536 if sys.argv[2] == "e" else b"1\n" * (1 if slow else 32768)
fd = os.open(path, os.O_RDWR)
os.write(1, b"open\n")
while True:
    os.write(fd, chunk)
    if slow:
        time.sleep(0.02)
"""


def file_for(case, folder, kind, name="target.fb"):
    """Makes the file a case names in folder, under name; its name and
    what holds its other end (release() lets it go): for a FIFO held open,
    the descriptor; for a stream, the process that feeds it."""
    path = os.path.join(folder, name)
    if case in "tfe":
        os.mkfifo(path)
        feeder = subprocess.Popen([sys.executable, "-c", FEEDER, path, case], stdout=subprocess.PIPE)
        # Not before the writer holds the FIFO: a reader that came first
        # would wait in its open, a wait of another case.
        feeder.stdout.readline()
        return path, feeder
    if case == "p":
        # A writer that wrote some lines and stops: the reader takes them
        # and then waits as on a FIFO that moves nothing, in the midst of
        # its reading. As many bytes as a reader's block holds whole, so
        # that the wait is a fresh read of its own, not the rest of a
        # block begun.
        os.mkfifo(path)
        fd = os.open(path, os.O_RDWR | os.O_NONBLOCK)
        fcntl.fcntl(fd, 1031, PIECES)  # F_SETPIPE_SZ
        # Lines of 64 bytes, a value each with blanks after it: fewer than
        # the session's limit of observations.
        lines = (b"1" + b" " * 62 + b"\n") * (PIECES // 64)
        if os.write(fd, lines) != len(lines):
            raise OSError("the FIFO's buffer does not hold the lines")
        return path, fd
    if case == "z":
        os.symlink("/dev/zero", path)
        return path, None
    if case == "d":
        os.mkdir(path)
        return path, None
    os.mkfifo(path)
    if case != "s":
        return path, None
    if kind == "w":
        # A reader that reads nothing: opening for reading never waits, and
        # the smallest pipe buffer fills at once.
        fd = os.open(path, os.O_RDONLY | os.O_NONBLOCK)
        try:
            fcntl.fcntl(fd, 1031, 4096)  # F_SETPIPE_SZ
        except OSError:
            pass
        return path, fd
    # A writer that writes nothing: a reader-and-writer open never waits.
    return path, os.open(path, os.O_RDWR | os.O_NONBLOCK)


def release(held):
    """Lets go of what file_for holds: closes the descriptor, or ends the
    stream's writer."""
    if held is None:
        return
    if isinstance(held, int):
        os.close(held)
        return
    held.kill()
    held.wait()
    held.stdout.close()


def waits(pid, path):
    """Whether the session's main thread waits on the file: holds it open
    (a FIFO or /dev/zero), waits in open(2), or waits for a FIFO's reader
    in poll(2) without descriptors."""
    try:
        with open(f"/proc/{pid}/syscall") as f:
            call = f.read().split()
    except OSError:
        return False
    if call and call[0] == "257":
        return True
    if len(call) > 2 and call[0] == "7" and call[2] == "0x0":
        return True
    want = {os.path.realpath(path), path}
    try:
        for fd in os.listdir(f"/proc/{pid}/fd"):
            try:
                if os.readlink(f"/proc/{pid}/fd/{fd}") in want:
                    return True
            except OSError:
                pass
    except OSError:
        pass
    return False


def proc_number(pid, what, key):
    """The number after key in /proc/PID/WHAT, 0 once the process is gone."""
    try:
        with open(f"/proc/{pid}/{what}") as f:
            for line in f:
                if line.startswith(key):
                    return int(line.split()[1])
    except (OSError, ValueError):
        pass
    return 0


def bytes_read(pid):
    """The bytes the session has read so far (rchar)."""
    return proc_number(pid, "io", "rchar:")


def fed(case, pid, start):
    """Whether the session has read enough of an endless stream of NUL
    bytes that a reader which keeps them all shows in its memory (always,
    for the other cases)."""
    return case != "e" or bytes_read(pid) - start >= ZEROS


def drained(case, held):
    """Whether the lines a case gave its reader have all been read (always,
    for a case that gives none)."""
    if case != "p":
        return True
    return struct.unpack("i", fcntl.ioctl(held, termios.FIONREAD, b"\0\0\0\0"))[0] == 0


def blocked_on_file(pid):
    """Whether the session's main thread sits in a wait of the kind a file
    holds it in (poll, write, open), not at its prompt's read."""
    try:
        with open(f"/proc/{pid}/syscall") as f:
            call = f.read().split()
    except OSError:
        return False
    return bool(call) and call[0] in ("1", "7", "257")


def run_case(orvel, env, folder, row, case):
    """One session: the setup, the row against the case's file, a Break
    (SIGINT) once it waits there, and what follows. A dictionary of what
    the session showed."""
    os.makedirs(folder)
    path, held = file_for(case.lower(), folder, row["kind"][0], row["file"])
    name = os.path.basename(path)
    lines = SETUP + program_for(row, name) + ["fb_row"] + [lay(l, name) for l in row["after"]] + AFTER
    out_path = os.path.join(folder, "out")
    # The sanitizer build keeps freed memory back for a while (its
    # quarantine, up to a few hundred megabytes), which a long read that
    # frees as it goes would show as growth of its own: kept small here.
    asan = env.get("ASAN_OPTIONS", "")
    env = dict(env, ASAN_OPTIONS=(asan + ":" if asan else "") + "quarantine_size_mb=4")
    with open(out_path, "wb") as out:
        proc = subprocess.Popen([orvel, "-q"], stdin=subprocess.PIPE, stdout=out, stderr=subprocess.STDOUT,
                                cwd=folder, env=env)
    proc.stdin.write(("\n".join(lines) + "\n").encode())
    proc.stdin.flush()
    first_signal = last_signal = None
    start = time.monotonic()
    wants_break = case in "nsztfpe"
    peak_kb = 0
    base_kb = None
    start_read = bytes_read(proc.pid)
    deadline = start + SESSION_LIMIT
    last_read = start_read
    while time.monotonic() < deadline:
        if case == "e" and first_signal is None:
            now_read = bytes_read(proc.pid)
            if now_read > last_read:
                last_read = now_read
                deadline = min(start + FEED_LIMIT, max(deadline, time.monotonic() + SESSION_LIMIT))
        with open(out_path, "rb") as f:
            text = f.read().decode("utf-8", "replace")
        peak_kb = max(peak_kb, peak_memory_kb(proc.pid))
        if base_kb is None and signatures(text):
            base_kb = peak_kb
        if "still here" in text or proc.poll() is not None:
            break
        # Not before the setup's signature shows: a slow start-up opens its
        # own files, and a Break then would end a program not yet listening.
        # Sent again now and then while the session waits on the file: the
        # first may come between two looks at Break, and output that goes
        # on to the file (a log) waits again after it. Once the Break shows,
        # only while the session is held in a wait on the file, never at its
        # prompt or in the commands after it.
        broke = "--Break--" in text
        again = first_signal is None or time.monotonic() - last_signal > 0.2
        stuck = not broke or blocked_on_file(proc.pid)
        if wants_break and again and stuck and signatures(text) and waits(proc.pid, path) \
                and drained(case, held) and fed(case, proc.pid, start_read):
            proc.send_signal(2)
            last_signal = time.monotonic()
            if first_signal is None:
                first_signal = last_signal
        time.sleep(0.02)
    ended = time.monotonic()
    proc.stdin.close()
    try:
        proc.wait(timeout=10)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
    release(held)
    with open(out_path, "rb") as f:
        text = f.read().decode("utf-8", "replace")
    # A writer's temporary is named ".<target>.orvel-<process>@<host>.XXXXXX".
    left = sorted(n for n in os.listdir(folder) if ".orvel-" in n)
    return {"text": text, "left": left, "signalled": first_signal is not None, "peak_kb": peak_kb,
            "growth_kb": peak_kb - (base_kb or peak_kb),
            "break_wait": (ended - first_signal) if first_signal else 0.0}


def peak_memory_kb(pid):
    """The most memory the session has held (VmHWM)."""
    return proc_number(pid, "status", "VmHWM:")


def signatures(text):
    """The two _datasignature lines of a session (before and after)."""
    return [l.strip() for l in text.splitlines() if l.count(":") == 3 and l.strip().split(":")[0].isdigit()]


def judge(row, case, got):
    """What is wrong with a session, as a list of reasons (empty: right)."""
    text, bad = got["text"], []
    # A long message is wrapped to the screen's width, and the Break's
    # note may continue a line that a long output left open ("> " begins
    # its continuation).
    flat = " ".join(text.split())
    joined = text.replace("\n> ", "")
    if "still here" not in text:
        bad.append("the session did not go on (it hangs or ended)")
    if got["left"]:
        bad.append("temporaries left: " + " ".join(got["left"]))
    # A reader holds a bounded line of an endless stream, never the stream.
    if got["peak_kb"] > MEMORY_LIMIT_KB:
        bad.append(f"the session took {got['peak_kb'] // 1024} MB")
    if case in "eE" and got["growth_kb"] > GROWTH_LIMIT_KB:
        bad.append(f"the session grew by {got['growth_kb'] // 1024} MB on an endless line")
    sig = signatures(text)
    clears = "c" in row["kind"]
    if len(sig) < 2 or (sig[0] != sig[-1] and not clears):
        bad.append("the data in memory changed: " + " / ".join(sig))
    if case == "d":
        if "is a directory" not in flat or "r(603);" not in text:
            bad.append('a folder is not "is a directory" r(603)')
        else:
            # Said once, as a folder: not then as a file that is not what
            # the command wants (an archive it could not read or make, a
            # site without an index).
            for other in ("could not perform", "not a valid update", "has no orvel.toc", "does not exist"):
                if other in flat:
                    bad.append(f'a folder is said to be one, then "{other}"')
    elif case.islower():
        if "--Break--" not in joined or "r(1);" not in text:
            bad.append("no --Break-- r(1)")
        if got["break_wait"] > BREAK_LIMIT:
            bad.append(f"the Break took {got['break_wait']:.1f} s")
        for other in ("r(699)", "r(693)", "r(603)", "r(610)", "r(601)", "r(692)", "r(691)"):
            if other in text:
                bad.append("the Break is reported as " + other)
        if "I/O error" in flat:
            bad.append("the Break is reported as an I/O error")
    elif "--Break--" in joined:
        bad.append("a Break where the command ends by itself")
    return bad


def run_all(orvel, env, work, todo, jobs=6):
    """Runs (row, case) pairs, jobs at once; a list of (row, case, reasons)."""
    results = [None] * len(todo)
    lock = threading.Lock()
    nxt = [0]

    def worker():
        while True:
            with lock:
                i = nxt[0]
                nxt[0] += 1
            if i >= len(todo):
                return
            row, case = todo[i]
            folder = os.path.join(work, f"{i:03d}-{row['name']}-{case}")
            got = run_case(orvel, env, folder, row, case)
            results[i] = (row, case, judge(row, case, got), got)

    threads = [threading.Thread(target=worker) for _ in range(jobs)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    return results
