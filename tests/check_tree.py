"""Runs a source check (scripts/check-*) on a small tree of its own: the
files given (relative name -> text) and the folders named, written into a
scratch folder that the check reads as the top of the source tree."""

import os
import subprocess
import sys
import tempfile


def run_on_tree(check, files, folders=()):
    """Returns the check's exit code and what it printed."""
    with tempfile.TemporaryDirectory() as root:
        for rel in folders:
            os.makedirs(os.path.join(root, rel), exist_ok=True)
        for rel, text in files.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
        r = subprocess.run([sys.executable, check, root], capture_output=True, text=True)
        return r.returncode, r.stdout


def run_cases(check, cases, folders=()):
    """Runs each case (name, files, faults the output must hold in any order,
    exit code) and names each that differs; 1 when one did, else 0."""
    failed = 0
    for name, files, faults, code in cases:
        rc, out = run_on_tree(check, files, folders)
        missing = [f for f in faults if f not in out]
        extra = [l for l in out.splitlines() if not any(f in l for f in faults)]
        if rc != code or missing or extra:
            failed = 1
            print(f"{name}: exit {rc} (wanted {code})")
            for f in missing:
                print(f"  not named: {f}")
            for l in extra:
                print(f"  named besides: {l}")
    return failed
