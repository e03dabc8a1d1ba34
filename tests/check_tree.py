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
