#!/usr/bin/env python3
# Every built-in command that opens a file of the user's (the rows of the
# command table that say so, one line or more each in
# support/file_commands.txt) stops on Break when the file never answers: a
# FIFO that no one opens from the other end, a FIFO whose other end is held
# open and moves nothing, /dev/zero for a reader. Break (SIGINT) gives
# --Break-- and r(1), never a missing, damaged or unwritable file; no
# temporary is left; the data in memory are as they were unless the
# command clears them by design; the session goes on. A folder is refused
# with "is a directory" and r(603).
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "support"))
sys.path.insert(0, os.path.join(HERE, ".."))
import file_break  # noqa: E402
from sealed_env import sealed_env  # noqa: E402

ORVEL = os.path.abspath(sys.argv[1])


def main():
    work = tempfile.mkdtemp(prefix="orvel-cli-file-break-")
    try:
        env = sealed_env(os.path.join(work, "home"))
        todo = [(row, case) for row in file_break.rows() for case in row["cases"]]
        failed = 0
        for row, case, bad, got in file_break.run_all(ORVEL, env, work, todo):
            if not bad:
                continue
            failed += 1
            print(f"FAIL: {row['name']} ({row['kind']}, {case}): {'; '.join(bad)}")
            tail = got["text"][got["text"].rfind("fb_row"):][:800]
            print("  " + tail.replace("\n", "\n  "))
        return 1 if failed else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


sys.exit(main())
