#!/usr/bin/env python3
"""A session killed (SIGKILL) in the middle of net install or ado uninstall
leaves a package tree whose files and package list (orvel.trk) still agree
once the next session starts, or once the next package command changes
that tree: an installation the list names is finished, one it does not is
undone, and a file an uninstall set aside comes back while its package is
listed and goes once it is not. Each row stalls a real session just before
one of its steps (support/stall_at.c, preloaded) and kills it there.

    pkg_killed.py ORVEL [ORVEL_GUI]

With ORVEL_GUI the killed session and the next one are of the desktop
program, headless, typing each line into its Command pane.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from sealed_env import sealed_env  # noqa: E402

ORVEL = os.path.abspath(sys.argv[1])
GUI = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else None
SCRATCH = tempfile.mkdtemp(prefix="orvel-pkg-killed-")
failures = []

SHIM = os.path.join(SCRATCH, "stall_at.so")
subprocess.run([os.environ.get("CC", "cc"), "-shared", "-fPIC", "-o", SHIM,
                os.path.join(os.path.dirname(os.path.abspath(__file__)), "support/stall_at.c"), "-ldl"],
               check=True)


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def read(path):
    with open(path) as f:
        return f.read()


# Two sites: kp in its first version (kpa.ado) and in its second (kpa.ado
# changed, kpb.ado added); ku with two files, kz and kz2 with one.
SITE1, SITE2 = os.path.join(SCRATCH, "site1"), os.path.join(SCRATCH, "site2")
for site in (SITE1, SITE2):
    write(os.path.join(site, "orvel.toc"), "p kp\np ku\np kz\np kz2\n")
    write(os.path.join(site, "ku.pkg"), "d ku\nf kua.ado\nf kub.ado\n")
    write(os.path.join(site, "kua.ado"), "* kua\n")
    write(os.path.join(site, "kub.ado"), "* kub\n")
    write(os.path.join(site, "kz.pkg"), "d kz\nf kz.ado\n")
    write(os.path.join(site, "kz.ado"), "* kz\n")
    write(os.path.join(site, "kz2.pkg"), "d kz2\nf kz2.ado\n")
    write(os.path.join(site, "kz2.ado"), "* kz2\n")
write(os.path.join(SITE1, "kg.pkg"), "d kg\nf ga.do\nf gb.do\n")
write(os.path.join(SITE1, "ga.do"), "ga 2\n")
write(os.path.join(SITE1, "gb.do"), "gb 2\n")
write(os.path.join(SITE1, "kp.pkg"), "d kp 1\nf kpa.ado\n")
write(os.path.join(SITE1, "kpa.ado"), "* kpa 1\n")
write(os.path.join(SITE2, "kp.pkg"), "d kp 2\nf kpa.ado\nf kpb.ado\n")
write(os.path.join(SITE2, "kpa.ado"), "* kpa 2\n")
write(os.path.join(SITE2, "kpb.ado"), "* kpb 2\n")

KP_V2 = f'net install kp, from("{SITE2}") replace'
KU_OUT = "ado uninstall ku"

# The tree before each row: kp (first version), ku and kz installed.
BASE = {"k/kpa.ado": "* kpa 1\n", "k/kua.ado": "* kua\n", "k/kub.ado": "* kub\n", "k/kz.ado": "* kz\n"}
BASE_LIST = ["kp", "ku", "kz"]
# The tree once kp's second version is in, and once ku is out.
KP_DONE = dict(BASE, **{"k/kpa.ado": "* kpa 2\n", "k/kpb.ado": "* kpb 2\n"}), BASE_LIST + ["kp"]
KP_UNDONE = dict(BASE), BASE_LIST
KU_DONE = {k: v for k, v in BASE.items() if not k.startswith("k/ku")}, ["kp", "kz"]
KU_UNDONE = dict(BASE), BASE_LIST

# Where a session is stopped (its call, a pattern one of the call's paths
# matches, which such call), and what the tree and its list are after.
ROWS = [
    ("install: a new copy made, the next not yet", KP_V2, ("rename", "*.ovnew.*", 2), KP_UNDONE),
    ("install: one file replaced, the added one not yet in place", KP_V2, ("rename", "*/k/kpb.ado", 1), KP_UNDONE),
    ("install: every file in place, the list not yet", KP_V2, ("rename", "*/orvel.trk", 1), KP_UNDONE),
    ("install: listed, the replaced file still kept", KP_V2, ("unlink", "*.ovold.*", 1), KP_DONE),
    ("install: listed, the marker of the added file still there", KP_V2, ("unlink", "*.ovadd.*", 1), KP_DONE),
    ("uninstall: one file set aside, the next not yet", KU_OUT, ("renameat2", "*/k/kub.ado", 1), KU_UNDONE),
    ("uninstall: both set aside, the list not yet", KU_OUT, ("rename", "*/orvel.trk", 1), KU_UNDONE),
    ("uninstall: unlisted, one file still set aside", KU_OUT, ("unlink", "*.ovdel.*", 2), KU_DONE),
]

gui_scripts = 0


def gui_script(lines, stay):
    """A desktop session's script typing each line (waiting for each unless
    it stays on, stalled, until it is killed)."""
    global gui_scripts
    gui_scripts += 1
    path = os.path.join(SCRATCH, f"script{gui_scripts}.gsc")
    with open(path, "w") as f:
        for line in lines:
            f.write(f"type {line}\nkey Return\n")
            if not stay:
                f.write("wait\n")
        f.write("sleep 300000\n" if stay else "show main/winInfoView\n")
    return path


def env_of(home, extra=None):
    env = sealed_env(home, os.path.join(home, "tmp"), LC_ALL="C.UTF-8", **(extra or {}))
    if GUI:
        run = os.path.join(home, "run")
        os.makedirs(run, mode=0o700, exist_ok=True)
        env.update(QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=run)
    return env


def command(lines, stay=False):
    if GUI:
        return [GUI, "-q", "-script", gui_script(lines, stay)]
    return [ORVEL, "-q"]


def session(home, lines):
    """Runs the lines in a session of home; what it printed."""
    cmd = command(lines)
    r = subprocess.run(cmd, input=None if GUI else "\n".join(lines) + "\n", cwd=home, env=env_of(home),
                       capture_output=True, text=True, timeout=120)
    return r.stdout + r.stderr


def stalled(home, lines, stall):
    """Starts a session of the lines that stalls at stall: the process, and
    whether it got there."""
    call, pattern, nth = stall
    mark = os.path.join(home, "stalled")
    env = env_of(home, {"LD_PRELOAD": SHIM, "STALL_CALL": call, "STALL_PATH": pattern, "STALL_NTH": str(nth),
                        "STALL_MARK": mark, "ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "") +
                        ":verify_asan_link_order=0"})
    p = subprocess.Popen(command(lines, stay=True), stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL, cwd=home, env=env, text=True)
    try:
        if not GUI:
            p.stdin.write("\n".join(lines) + "\n")
            p.stdin.flush()
        # The session gets there in its own time, later on a loaded machine.
        deadline = time.monotonic() + 120
        while time.monotonic() < deadline:
            if os.path.exists(mark) or p.poll() is not None:
                break
            time.sleep(0.01)
    except BaseException:
        p.kill()
        p.wait()
        raise
    return p, os.path.exists(mark)


def killed(home, lines, stall):
    """Runs the lines in a session that stalls at stall and is killed
    there; whether it got there."""
    p, there = stalled(home, lines, stall)
    p.kill()
    p.wait()
    return there


def tree_of(tree):
    """The installed files of tree (folder/name: text) and what else is
    there: the leftovers of the killed session."""
    files, other = {}, []
    for sub in sorted(os.listdir(tree)):
        path = os.path.join(tree, sub)
        if os.path.isdir(path):
            for name in sorted(os.listdir(path)):
                rel = sub + "/" + name
                if name.endswith(".ado"):
                    files[rel] = read(os.path.join(path, name))
                else:
                    other.append(rel)
        elif sub not in ("orvel.trk", "backup.trk", "next.trk", "locked"):
            other.append(sub)
    return files, other


def listed(tree):
    """The packages orvel.trk lists, in order."""
    path = os.path.join(tree, "orvel.trk")
    return [line[2:] for line in read(path).splitlines() if line.startswith("N ")] if os.path.exists(path) else None


def check(what, tree, want):
    files, other = tree_of(tree)
    want_files, want_list = want
    if other:
        failures.append(f"{what}: left behind {other}")
    if files != want_files:
        failures.append(f"{what}: the tree holds {files}, not {want_files}")
    names = [n[:-4] if n.endswith(".pkg") else n for n in (listed(tree) or [])]
    if names != want_list:
        failures.append(f"{what}: the list names {names}, not {want_list}")


# The tree every row starts from, installed once by a real session.
seed_home = tempfile.mkdtemp(dir=SCRATCH, prefix="seed-")
SEED = os.path.join(seed_home, "tree")
subprocess.run([ORVEL, "-q"], input=f'sysdir set PLUS "{SEED}"\n' + "".join(
    f'net install {p}, from("{SITE1}")\n' for p in BASE_LIST), cwd=seed_home, env=sealed_env(seed_home),
    capture_output=True, text=True, timeout=120)
check("the first tree", SEED, (BASE, BASE_LIST))

# In the default tree, the next start alone; in another, the next package
# command into it (after the start, which leaves that tree alone).
AFTER = [
    ("start", None),
    ("next uninstall", "ado uninstall kz"),
    ("next install", f'net install kz2, from("{SITE1}")'),
]
if GUI:
    AFTER = AFTER[:1]

for what, act, stall, want in ROWS:
    for after, follow in AFTER:
        # The follow-up install needs the directory lock, which a killed
        # installation leaves for the user to remove (as its message says).
        if follow and follow.startswith("net install") and act == KP_V2:
            continue
        name = f"{what} / {after}"
        home = tempfile.mkdtemp(dir=SCRATCH, prefix="home-")
        tree = os.path.join(home, ".config/orvel/ado/plus") if follow is None else os.path.join(home, "tree")
        shutil.copytree(SEED, tree)
        pre = [] if follow is None else [f'sysdir set PLUS "{tree}"']
        if not killed(home, pre + [act], stall):
            failures.append(f"{name}: the session never got there")
            continue
        if follow is None:
            out = session(home, ['display "started"'])
            if "started" not in out:
                failures.append(f"{name}: the next session did not start: {out}")
            check(name, tree, want)
            continue
        out = session(home, pre + [follow])
        if "\nr(" in out:
            failures.append(f"{name}: {follow} failed: {out}")
        files, lst = want
        files = dict(files)
        if follow.startswith("ado uninstall"):
            files.pop("k/kz.ado", None)
            lst = [n for n in lst if n != "kz"]
        else:
            files["k/kz2.ado"] = "* kz2\n"
            lst = lst + ["kz2"]
        check(name, tree, (files, lst))

# A session that is still installing keeps what it has set aside while
# another starts and uninstalls from the same tree; killed, it is undone.
home = tempfile.mkdtemp(dir=SCRATCH, prefix="home-")
tree = os.path.join(home, ".config/orvel/ado/plus")
shutil.copytree(SEED, tree)
live, there = stalled(home, [KP_V2], ("rename", "*/orvel.trk", 1))
try:
    if not there:
        failures.append("live: the session never got there")
    before = tree_of(tree)
    out = session(home, ["ado uninstall kz"])
    if "\nr(" in out:
        failures.append(f"live: the uninstall beside it failed: {out}")
    files, other = tree_of(tree)
    want = dict(before[0])
    want.pop("k/kz.ado", None)
    if files != want or other != before[1] or not other:
        failures.append(f"live: the running session's files changed: {before} became {(files, other)}")
finally:
    live.kill()
    live.wait()
# Another machine's leftover (a folder shared between machines) is its own.
foreign = os.path.join(tree, "k/kpa.ado.ovnew.4.00001@another-machine.abcdef")
write(foreign, "")
session(home, ['display "started"'])
if not os.path.exists(foreign):
    failures.append("another machine's leftover was taken")
os.remove(foreign)
check("live, then killed", tree, ({k: v for k, v in BASE.items() if k != "k/kz.ado"}, ["kp", "ku"]))

# net get, killed with one file replaced and the other not yet there, is
# finished by the next copy into that folder (there is no list to undo by).
if not GUI:
    home = tempfile.mkdtemp(dir=SCRATCH, prefix="home-")
    write(os.path.join(home, "ga.do"), "ga 1\n")
    get = f'net get kg, from("{SITE1}") replace'
    if not killed(home, [get], ("rename", "*gb.do", 1)):
        failures.append("net get: the session never got there")
    out = session(home, [get])
    left = sorted(n for n in os.listdir(home) if ".ov" in n)
    if "\nr(" in out or left or read(os.path.join(home, "ga.do")) != "ga 2\n" or not os.path.exists(
            os.path.join(home, "gb.do")):
        failures.append(f"net get: after the next copy {left} are left: {out}")

shutil.rmtree(SCRATCH, ignore_errors=True)
for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
