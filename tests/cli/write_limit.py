#!/usr/bin/env python3
# Every command that writes a file of the user's (the w rows of
# support/file_commands.txt, the table of every command that opens one)
# meets a file-size limit (RLIMIT_FSIZE, as `ulimit -f` sets it) below the
# size of what it writes: the write fails as on a full disk, the session
# goes on (it is not ended by SIGXFSZ) with its data in memory as they
# were, the command says it failed (a return code), the file it would have
# replaced keeps its old bytes, and no temporary is left.
#   tests/cli/write_limit.py ORVEL [ORVEL_GUI]
# With ORVEL_GUI the same rows run in desktop sessions, headless, each line
# typed into the Command pane.
import os
import re
import resource
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "support"))
sys.path.insert(0, os.path.join(HERE, ".."))
import file_break  # noqa: E402
from sealed_env import sealed_env  # noqa: E402

ORVEL = os.path.abspath(sys.argv[1])
GUI = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else None
# The session's data, with no file written before the row (the limit holds
# from the start): the text file the rows copy is made here.
SETUP = [l for l in file_break.SETUP if "fbsrc.txt" not in l]
OLD = b"the user's older file\n"
LIMIT_FLOOR = 64
# Writers that put their bytes into the file as they go, for a user who
# reads it while it grows (a log) or who asked to change the file itself (a
# Trelm file opened for update or appending): the file holds what was
# written before the failure, and the failure is told. A file handle that
# writes a file anew shows it only once it is whole.
IN_PLACE = {"log", "+fopen"}


def source_text():
    return "".join(f"{i},{i * 0.25},line {i} of the source text\n" for i in range(1, 801))


def prepare(folder, row):
    """A fresh folder with the row's inputs: the source text, and what the
    row's shell lines (!) make, run here before the session so that the
    limit meets the row's own writer only. The row's other lines."""
    os.makedirs(folder)
    with open(os.path.join(folder, "fbsrc.txt"), "w") as f:
        f.write(source_text())
    lines = []
    for line in row["lines"]:
        if line.startswith("!"):
            subprocess.run(["bash", "-c", line[1:]], cwd=folder, check=True)
        else:
            lines.append(line)
    return lines


def session(folder, env, lines, limit):
    """Runs the lines in a session under the size limit (none: no limit);
    what it showed."""
    def lower():
        if limit is not None:
            resource.setrlimit(resource.RLIMIT_FSIZE, (limit, resource.RLIM_INFINITY))
    if GUI:
        script = os.path.join(folder, "..", os.path.basename(folder) + ".gsc")
        with open(script, "w") as f:
            for line in lines:
                f.write(f"type {line}\nkey Return\nwait\n")
            # The Results from their first line (scrolled to the top), then
            # their last page, which the checks read.
            f.write("wheel main/winInfoView 5000\nshow main/winInfoView\n")
            f.write("wheel main/winInfoView -5000\nshow main/winInfoView\n")
        cmd, stdin = [GUI, "-q", "-script", script], None
    else:
        cmd, stdin = [ORVEL, "-q"], ("\n".join(lines) + "\n").encode()
    r = subprocess.run(cmd, input=stdin, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, cwd=folder, env=env,
                       preexec_fn=lower, timeout=240)
    return r.stdout.decode("utf-8", "replace"), r.returncode


def sizes(folder):
    out = {}
    for top, _, files in os.walk(folder):
        for n in files:
            p = os.path.join(top, n)
            out[os.path.relpath(p, folder)] = os.path.getsize(p)
    return out


def run_row(work, env, i, row):
    """The reasons a row fails (empty: right), and what its limited session
    showed."""
    target = row["file"]
    # First without a limit: what the row writes, and what else.
    free = os.path.join(work, f"{i:03d}-free")
    lines = prepare(free, row)
    before = sizes(free)
    # A Trelm function that answers with a code: the code is shown.
    assigned = re.match(r"trelm: (\w+) = ", lines[-1])
    if assigned:
        lines.append(f"trelm: {assigned.group(1)}")
    program = file_break.program_for({"lines": lines}, target)
    text, _ = session(free, env, SETUP + program + ["fb_row"] + file_break.AFTER, None)
    start_sig = (file_break.signatures(text) or [None])[0]
    made = {k: v for k, v in sizes(free).items() if before.get(k) != v}
    whole = made.pop(target, 0)
    if "still here" not in text:
        return ["without a limit the row does not run"], text
    if whole <= LIMIT_FLOOR:
        return None, text  # a row that only opens the file: no limit can meet it
    # Then over an older file, under a limit that the row's other files
    # (and the session's own) stay within and the target does not.
    limit = max([whole // 2, LIMIT_FLOOR] + [v + 1 for v in made.values()])
    if limit >= whole:
        return [f"the row's other files ({made}) are as large as {target}"], text
    folder = os.path.join(work, f"{i:03d}-limited")
    lines = prepare(folder, row)
    path = os.path.join(folder, target)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(OLD)
    text, _ = session(folder, env, SETUP + program + ["fb_row"] + file_break.AFTER, limit)
    bad = []
    if "still here" not in text:
        bad.append("the session did not go on")
    # The data after the row, against those the session began with (as the
    # unlimited session showed them).
    sig = file_break.signatures(text)
    if not sig or sig[-1] != start_sig:
        bad.append("the data in memory changed: " + " / ".join(sig))
    with open(path, "rb") as f:
        now = f.read()
    if now != OLD and row["name"] not in IN_PLACE:
        bad.append(f"the old file became {len(now)} bytes")
    left = [n for n in os.listdir(os.path.dirname(path)) if ".orvel-" in n]
    if left:
        bad.append("temporaries left: " + " ".join(left))
    # The Results window keeps what the session showed from its start,
    # whatever the limit.
    typed = [l for l in text.splitlines() if l.startswith(". ")]
    if GUI and (not typed or typed[0] != ". " + SETUP[0]):
        bad.append("the Results lost their first lines")
    ran = text[text.rfind("fb_row"):] if "fb_row" in text else text
    # A command's return code, or a Trelm function's negative code.
    if not re.search(r"^(r\((?!0\))\d+\);|\s*-\d+\s*$)", ran, re.M):
        bad.append("no failure is reported")
    return bad, text


def main():
    work = tempfile.mkdtemp(prefix="orvel-cli-write-limit-")
    try:
        env = sealed_env(os.path.join(work, "home"))
        if GUI:
            run = os.path.join(work, "run")
            os.makedirs(run, mode=0o700)
            env.update(QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=run)
        writers = [row for row in file_break.rows() if row["kind"].startswith("w")]
        failed = skipped = 0
        for i, row in enumerate(writers):
            bad, text = run_row(work, env, i, row)
            if bad is None:
                skipped += 1
                print(f"skipped: {row['name']} writes (almost) nothing")
                continue
            if os.environ.get("WRITE_LIMIT_SHOW") == row["name"]:
                print(text)
            if not bad:
                continue
            failed += 1
            print(f"FAIL: {row['name']}: {'; '.join(bad)}")
            print("  " + text[text.rfind("fb_row"):][:1200].replace("\n", "\n  "))
        print(f"{len(writers) - failed - skipped} passed, {failed} failed, {skipped} skipped")
        return 1 if failed else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


sys.exit(main())
