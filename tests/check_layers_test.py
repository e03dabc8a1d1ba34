#!/usr/bin/env python3
"""The layers check on small trees of its own: each case adds a file or two
to a tree of three libraries (core; unicode and matrix above it, neither
allowed the other), some of them with command libraries and an interface
above those given rows by pattern, and says what the check must report, or
that it must pass. The check reads only the sources here (no archives).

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

# The same tree with a command library above each of matrix and unicode
# and an interface above them, the table giving them rows by pattern.
COMMANDS = {
    "README.md": TABLE + "    */cmd        *\n    ui           */cmd\n",
    "src/matrix/cmd/CMakeLists.txt": "orvel_add_library(orvel_matrix_cmd)\n",
    "src/matrix/cmd/matrix_cmd.h": "#pragma once\n",
    "src/unicode/cmd/CMakeLists.txt": "orvel_add_library(orvel_unicode_cmd)\n",
    "src/ui/CMakeLists.txt": "orvel_add_library(orvel_ui)\n",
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
    ("a file in a plain sub-folder is its library's",
     {"src/matrix/fv/a.cpp": "#include <unicode/text.h>\n"},
     "src/matrix/fv/a.cpp includes <unicode/text.h>"),
    ("a header in a plain sub-folder is its library's",
     {"src/unicode/a.cpp": '#include "matrix/stripes/b.h"\n', "src/matrix/stripes/b.h": "#pragma once\n"},
     'src/unicode/a.cpp includes "matrix/stripes/b.h"'),
    ("the sub-folders of one library include each other and the libraries below",
     {"src/matrix/fv/a.cpp": '#include "matrix/stripes/b.h"\n#include "core/output.h"\n',
      "src/matrix/stripes/b.h": "#pragma once\n"},
     None),
    ("a command library of a pattern row uses every library above it",
     {**COMMANDS, "src/unicode/cmd/a.cpp": '#include "matrix/stripes.h"\n#include <unicode/text.h>\n'},
     None),
    ("a command library uses another of its pattern row",
     {**COMMANDS, "src/unicode/cmd/a.cpp": '#include "matrix/cmd/matrix_cmd.h"\n'},
     'src/unicode/cmd/a.cpp includes "matrix/cmd/matrix_cmd.h"'),
    ("an engine uses a command library of a row below it",
     {**COMMANDS, "src/matrix/a.cpp": '#include "matrix/cmd/matrix_cmd.h"\n'},
     'src/matrix/a.cpp includes "matrix/cmd/matrix_cmd.h"'),
    ("a pattern in a list names the libraries of a pattern row above it",
     {**COMMANDS, "src/ui/a.cpp": '#include "matrix/cmd/matrix_cmd.h"\n#include "core/output.h"\n'},
     None),
    ("a library with a row of its own and a pattern row",
     {**COMMANDS, "README.md": COMMANDS["README.md"] + "    matrix/cmd   core\n"},
     "table: src/matrix/cmd has two rows in README.md's table of allowed edges"),
    ("a pattern in a list that matches no library above it",
     {**COMMANDS, "README.md": TABLE + "    */cmd        */cmd\n    ui           */cmd\n"},
     "table: the row of */cmd names */cmd, which matches no library of the rows above it"),
    ("a pattern row that matches no library",
     {**COMMANDS, "README.md": COMMANDS["README.md"] + "    */doc        core\n"},
     "table: the row */doc matches no library folder under src/"),
    ("an engine header naming the parser's block",
     {"src/stats/anova/a.h": "#pragma once\nstruct syn_block;\nint f(const syn_block* b);\n"},
     "parser: src/stats/anova/a.h names syn_block"),
    ("an engine header naming both, at the top of the folder",
     {"src/stats/a.h": "#pragma once\nint f(tok_cursor* c, syn_block* b);\n"},
     "parser: src/stats/a.h names syn_block, tok_cursor"),
    ("the parser named in a command folder's header, in a comment and in a source file",
     {"src/stats/cmd/a.h": "#pragma once\nstruct syn_block;\n",
      "src/stats/anova/cmd/b.h": "#pragma once\nstruct tok_cursor;\n",
      "src/stats/b.h": "#pragma once\n// filled from the syn_block\n/* tok_cursor */\nstruct my_syn_block_x;\n",
      "src/stats/c.cpp": "struct syn_block;\n"},
     None),
    ("a command library moving the interpreter's cursor",
     {"src/matrix/cmd/a.cpp": "void f(const char* p) { tok_init(&cmd_cursor, p); }\n"},
     "executor: src/matrix/cmd/a.cpp names cmd_cursor"),
    ("an engine reading the command line and its word",
     {"src/core/a.h": "#pragma once\ninline bool in(const char* p) { return p - cmd_line < 9 && *cmd_word; }\n"},
     "executor: src/core/a.h names cmd_line, cmd_word"),
    ("the interpreter's own names in src/interp and its rooms, and longer names elsewhere",
     {"src/interp/a.cpp": "char* cmd_line; char cmd_word[33];\n",
      "src/interp/exec/c.cpp": "void g() { tok_init(&cmd_cursor, cmd_line); }\n",
      "src/interp/cmd/b.cpp": "int f() { return cmd_word[0]; }\n",
      "src/core/a.cpp": "int my_cmd_line_x; int cmd_words; int f() { return cmd_line_max; }\n"},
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
