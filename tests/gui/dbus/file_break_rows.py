#!/usr/bin/env python3
"""The FIFO and stream rows of the Break table (tests/cli/support/file_commands.txt)
in the desktop program, whose engine runs on the window thread: each row
runs as a command over the bus, and once the engine waits on the FIFO a
Break comes, by turns the interrupt signal (SIGINT) and the bus's Break
(what the Break button does); a FIFO fed a line every 20 ms always gets
the bus's Break, which reaches the engine only when it lets the window run
while the bytes keep coming. The engine must come back free, with the
data in memory as they were (unless the command clears them by design) and
no temporary left; the bus answers all along. Prints one line a row, "ok"
or what went wrong; the review pane the session shows afterwards gives
each run's return code.

    file_break_rows.py PID    (run by file_break.dbs, in the session's folder)
"""
import os
import signal
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "cli", "support"))
import file_break  # noqa: E402

PID = int(sys.argv[1])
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


def run_row(i, row, case):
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
    before = signature()
    bad = []
    ask("DoCommandAsync", "string:fb_row")
    if not until_free(0):
        bad.append("the command never started")
    start, waited = time.monotonic(), False
    while time.monotonic() - start < LIMIT:
        if file_break.waits(PID, path):
            waited = True
            break
        if ask("UtilIsOrvelFree") == "int32 1":
            break
    if not waited:
        bad.append("the engine never waited on the file")
    # By turns the signal and the bus's Break (a trickle the bus's), each
    # sent again while the engine is busy (a first one may come before the
    # wait began).
    signalled = time.monotonic()
    free = False
    while time.monotonic() - signalled < LIMIT:
        # (A loaded machine may keep one answer back a while: the call is
        # made again rather than waited for.)
        if i % 2 or case == "t":
            ask("UtilSetOrvelBreak", wait_ms=2000)
        else:
            os.kill(PID, signal.SIGINT)
        if ask("UtilIsOrvelFree", wait_ms=2000) == "int32 1":
            free = True
            break
    if not free:
        bad.append("the Break did not end the command")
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


def main():
    # The results pane pages as the console in a batch does not: a row's
    # long output waits for no key (Break at the --more-- prompt is the
    # paging session's).
    with open("fbsetup.do", "w", encoding="utf-8") as f:
        f.write("\n".join(["set more off", "drop _all"] + file_break.SETUP) + "\n")
    ask("DoCommand", "string:run fbsetup.do")
    todo = [(row, case) for row in file_break.rows() for case in row["cases"] if case in "nstf"]
    for i, (row, case) in enumerate(todo):
        bad = run_row(i, row, case)
        # A command that clears the data by design may have cleared them
        # before its Break: the next row starts from the same data.
        if "c" in row["kind"]:
            ask("DoCommand", "string:run fbsetup.do")
        print(f"{'ok' if not bad else 'FAIL'} {row['name']} ({row['kind']}, {case})"
              + (": " + "; ".join(bad) if bad else ""))
    print("the bus answers:", ask("UtilIsOrvelFree"))


main()
