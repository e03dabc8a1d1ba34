#!/usr/bin/env python3
"""The FIFO and stream rows of the Break table (tests/cli/support/file_commands.txt)
in the desktop program, whose engine runs on the window thread.

    file_break_rows.py PID           (run by dbus/file_break.dbs)
    file_break_rows.py --window PID  (run by onx/file_break.dbs)
    file_break_rows.py --verbs       (the session verbs of onx/file_break.dbs)

By the bus: each row runs as a command over the bus, and once the engine
waits on the FIFO a Break comes, by turns the interrupt signal (SIGINT)
and the bus's Break (what the Break button does); a FIFO fed a line every
20 ms always gets the bus's Break, which reaches the engine only when it
lets the window run while the bytes keep coming.

By the window (a session on a real X server): each row's command is typed
into the Command pane through the X server, and once the engine waits on
its file (a FIFO of each kind, or /dev/zero) the window's own Break ends
it, by turns the toolbar's button and the View menu's item, clicked as a
user clicks them. The session's verbs (--verbs) hand the session to this
program between the steps of each row (serve), so that it lays out the
row's file, sees the wait and checks what the Break left.

Either way the engine must come back free, with the data in memory as
they were (unless the command clears them by design) and no temporary
left; the bus answers all along. Prints one line a row, "ok" or what went
wrong; the review pane the session shows afterwards gives each run's
return code.
"""
import os
import signal
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "cli", "support"))
import file_break  # noqa: E402

WINDOW = sys.argv[1:2] == ["--window"]
VERBS = sys.argv[1:2] == ["--verbs"]
PID = int(sys.argv[-1]) if not VERBS else 0
# Generous bounds for the sanitizer build; a Break that works takes a few
# hundredths of a second.
LIMIT = 20.0


def ask(method, *args, wait_ms=20000):
    """The answer of one call, as dbus-send prints it literally."""
    r = subprocess.run(["dbus-send", "--session", "--print-reply=literal", f"--reply-timeout={wait_ms}",
                        "--dest=org.orvel.Orvel", "/org/orvel/Orvel", "org.orvel.Orvel1." + method, *args],
                       capture_output=True, text=True, timeout=30)
    return (r.stdout or r.stderr).strip()


def until_free(want):
    start = time.monotonic()
    while time.monotonic() - start < LIMIT:
        if ask("UtilIsOrvelFree") == f"int32 {want}":
            return True
    return False


def signature():
    ask("DoCommand", "string:quietly _datasignature")
    return ask("OvReturnString", "string:r(datasignature)")


def temporaries(*folders):
    return sorted(n for f in folders for n in os.listdir(f) if ".orvel-" in n)


def prepare(i, row, case):
    """Lays out a row's file and defines its program: (path, what holds
    the file's other end, whether the file is found along the ado-path,
    the data's signature)."""
    folder = f"fb{i:03d}"
    os.mkdir(folder)
    # A file the interpreter finds along the ado-path by a name of its own
    # is put in the session's folder, which is on the path, and taken away
    # after the row.
    found = any("@-{" in line for line in row["lines"])
    path, held = file_break.file_for(case, "." if found else folder, row["kind"][0], row["file"])
    with open("fbrow.do", "w", encoding="utf-8") as f:
        f.write("\n".join(file_break.program_for(row, path)) + "\n")
    ask("DoCommand", "string:run fbrow.do")
    return path, held, found, signature()


def until_waits(path):
    """Until the engine waits on the file (true) or is free again."""
    start = time.monotonic()
    while time.monotonic() - start < LIMIT:
        if file_break.waits(PID, path):
            return True
        if ask("UtilIsOrvelFree") == "int32 1":
            return False
    return False


def break_by_bus(i, case):
    """By turns the signal and the bus's Break (a trickle the bus's), each
    sent again while the engine is busy (a first one may come before the
    wait began): whether the engine came back free."""
    signalled = time.monotonic()
    while time.monotonic() - signalled < LIMIT:
        # (A loaded machine may keep one answer back a while: the call is
        # made again rather than waited for.)
        if i % 2 or case == "t":
            ask("UtilSetOrvelBreak", wait_ms=2000)
        else:
            os.kill(PID, signal.SIGINT)
        if ask("UtilIsOrvelFree", wait_ms=2000) == "int32 1":
            return True
    return False


def finish(i, row, path, held, found, before, bad):
    """Lets the file go and checks what the Break left."""
    folder = f"fb{i:03d}"
    file_break.release(held)
    if found:
        (os.rmdir if os.path.isdir(path) else os.remove)(path)
    # A log that a row opened and its Break left open goes, so that the
    # next row's output is not written to a FIFO no one reads.
    ask("DoCommand", "string:capture log close")
    ask("DoCommand", "string:capture cmdlog close")
    after = signature()
    if after != before and "c" not in row["kind"]:
        bad.append(f"the data in memory changed: {before} / {after}")
    left = temporaries(folder, ".")
    if left:
        bad.append("temporaries left: " + " ".join(left))
    return bad


def run_row(i, row, case):
    path, held, found, before = prepare(i, row, case)
    bad = []
    ask("DoCommandAsync", "string:fb_row")
    if not until_free(0):
        bad.append("the command never started")
    if not until_waits(path):
        bad.append("the engine never waited on the file")
    if not break_by_bus(i, case):
        bad.append("the Break did not end the command")
    return finish(i, row, path, held, found, before, bad)


def run_window_row(i, row, case):
    path, held, found, before = prepare(i, row, case)
    bad = []
    # The session types the row's command ...
    open(f"fb{i:03d}.typed", "w").close()
    if not until_free(0):
        bad.append("the typed line never ran")
    if not until_waits(path):
        bad.append("the engine never waited on the file")
    # ... and clicks Break once it waits there.
    open(f"fb{i:03d}.waits", "w").close()
    if not until_free(1):
        bad.append("the window's Break did not end the command")
        # The interrupt signal frees the engine for the rows after this
        # one (it is seen where the window's events may not run).
        break_by_bus(0, "n")
    return finish(i, row, path, held, found, before, bad)


# Every row that waits until a Break, for the window's Break.
def window_todo():
    return [(row, case) for row in file_break.rows() for case in row["cases"] if case in "nsztf"]


# The window's Break of row i: the toolbar's button, or the View menu's item.
def window_break(i):
    if i % 2 == 0:
        return ["until main/toolbar/Break enabled", "xclick main/toolbar/Break"]
    return ["xclick menu/viewMenu", "xclick menu/viewMenu/handleBreak"]


def print_verbs():
    # The session goes on at once from the runner's first hand-over, and
    # is handed back at the end.
    for i, (row, case) in enumerate(window_todo()):
        print(f"# {row['name']} ({row['kind']}, {case})")
        print(f"serve fb{i:03d}.typed")
        print("xclick main/commandView")
        print("xtype fb_row")
        print("xkey Return")
        print("busy")
        print(f"serve fb{i:03d}.waits")
        for verb in window_break(i):
            print(verb)
        print("wait")
    print("serve fbend")


def main():
    if VERBS:
        print_verbs()
        return
    # The results pane pages as the console in a batch does not: a row's
    # long output waits for no key (Break at the --more-- prompt is the
    # paging session's).
    with open("fbsetup.do", "w", encoding="utf-8") as f:
        f.write("\n".join(["set more off", "drop _all"] + file_break.SETUP) + "\n")
    ask("DoCommand", "string:run fbsetup.do")
    if WINDOW:
        todo = window_todo()
        # The session's verbs take over from the runner's hand-over.
        open("served", "w").close()
    else:
        todo = [(row, case) for row in file_break.rows() for case in row["cases"] if case in "nstf"]
    for i, (row, case) in enumerate(todo):
        bad = (run_window_row if WINDOW else run_row)(i, row, case)
        # A command that clears the data by design may have cleared them
        # before its Break: the next row starts from the same data.
        if "c" in row["kind"]:
            ask("DoCommand", "string:run fbsetup.do")
        print(f"{'ok' if not bad else 'FAIL'} {row['name']} ({row['kind']}, {case})"
              + (": " + "; ".join(bad) if bad else ""), flush=True)
    print("the bus answers:", ask("UtilIsOrvelFree"))
    if WINDOW:
        open("fbend", "w").close()


main()
