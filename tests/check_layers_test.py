#!/usr/bin/env python3
"""The layers check on small trees of its own: each case adds a file or two
to a tree of three libraries (core; unicode and matrix above it, neither
allowed the other) and says what the check must report, or that it must
pass. The check reads only the sources here (no archives).

    check_layers_test.py scripts/check-layers
"""

import os
import subprocess
import sys
import tempfile

TABLE = """\
# A tree

    library      may use
    core         -
    unicode      core
    matrix       core
"""

BASE = {
    "README.md": TABLE,
    "src/core/CMakeLists.txt": "orvel_add_library(orvel_core)\n",
    "src/core/output.h": "#pragma once\n",
    "src/core/stripes.h": "#pragma once\n",
    "src/unicode/CMakeLists.txt": "orvel_add_library(orvel_unicode)\n",
    "src/unicode/text.h": "#pragma once\n",
    "src/matrix/CMakeLists.txt": "orvel_add_library(orvel_matrix)\n",
    "src/matrix/stripes.h": "#pragma once\n",
}

# (what, files added, a line the report must hold, or None for a pass)
CASES = [
    ("a quoted include of another library's header",
     {"src/core/a.cpp": '#include "matrix/stripes.h"\n'},
     'src/core/a.cpp includes "matrix/stripes.h"'),
    ("an angle-bracket include of another library's header",
     {"src/core/a.cpp": "#include <vector>\n#include <matrix/stripes.h>\n"},
     "src/core/a.cpp includes <matrix/stripes.h>"),
    ("an angle-bracket include spaced out, in a header",
     {"src/unicode/a.h": "#pragma once\n  #  include   <matrix/stripes.h>\n"},
     "src/unicode/a.h includes <matrix/stripes.h>"),
    ("an angle-bracket include in a library's unit tests",
     {"tests/unit/core/a_test.cpp": "#include <gtest/gtest.h>\n#include <unicode/text.h>\n"},
     "tests/unit/core/a_test.cpp includes <unicode/text.h>"),
    ("a system header in a folder named as a library (ICU's unicode/)",
     {"src/core/a.cpp": "#include <unicode/uchar.h>\n#include <unicode/utf8.h>\n"},
     None),
    ("an angle-bracket include downward",
     {"src/matrix/a.cpp": "#include <core/output.h>\n", "src/unicode/a.cpp": "#include <core/stripes.h>\n"},
     None),
    ("a quoted include found beside the file before src/",
     {"src/core/a.cpp": '#include "stripes.h"\n', "src/stripes.h": "#pragma once\n"},
     None),
]


def run_case(check, files):
    # Named for this process (cmake/test_homes.cmake removes what a killed run left).
    with tempfile.TemporaryDirectory(prefix=f"orvel-layers-{os.getpid()}-") as root:
        for rel, text in {**BASE, **files}.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        done = subprocess.run([sys.executable, check, "--root", root, "-"], capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr


def main():
    check = sys.argv[1]
    failures = 0
    for what, files, expected in CASES:
        rc, out = run_case(check, files)
        if expected is None:
            ok = rc == 0 and not out.strip()
        else:
            ok = rc == 1 and any(line.strip() == expected for line in out.splitlines())
        if not ok:
            failures += 1
            want = "a pass" if expected is None else f"[{expected}]"
            print(f"FAIL: {what}: expected {want}, got rc {rc}:\n{out}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
