#!/usr/bin/env python3
"""The README names check on small trees of its own: each case writes a
README or two beside a few files and says which names the check must
refuse (none: it must pass).

    check_readme_names_test.py scripts/check-readme-names
"""

import sys

from check_tree import run_cases

# Files every case's tree holds, so that the names below have something to find.
TREE = {
    "src/core/hooks.h": "", "src/core/results.cpp": "", "src/dialog/dlg_window.cpp": "",
    "src/dialog/widget/dlg_headless.cpp": "", "tests/unit/support/sealed_home.h": "",
    "tests/gui/run-gui": "", "tests/fixtures/readme/harvest.csv": "", "cmake/orvel.cmake": "",
    "tests/scripts/core/readme_session.do": "",
}

CASES = [
    # name, READMEs (path -> text), names the output must refuse, exit code
    ("names that exist: by path from the top, the README's folder or src/, by file name, as a module",
     {"src/dialog/README.md": "`dlg_window.cpp` builds; widget/dlg_headless.cpp stands in;\n"
                              "core/hooks.h, src/core/results and tests/gui/run-gui;\n"
                              "harvest.csv and cmake/orvel.cmake.\n"},
     [], 0),
    ("a file that is not there, and a path that is not there, each with its line",
     {"src/dialog/README.md": "The window:\n`dlg_window_standin.cpp` gives the handles.\n"
                              "See src/dialog/dlg_gone.h and tests/gui/run-walk.\n"
                              "Its widgets: widget/README.md.\n"},
     ["src/dialog/README.md:2: dlg_window_standin.cpp names no file",
      "src/dialog/README.md:3: src/dialog/dlg_gone.h names no file",
      "src/dialog/README.md:3: tests/gui/run-walk names no file",
      "src/dialog/README.md:4: widget/README.md names no file"], 1),
    ("a file of the name elsewhere does not make a path right",
     {"tests/README.md": "unit/support/sealed_home.h, but support/hooks.h and core/sealed_home.h\n"},
     ["tests/README.md:1: support/hooks.h names no file", "tests/README.md:1: core/sealed_home.h names no file"], 1),
    ("texts the program reads or writes, patterns and placeholders are passed over",
     {"src/core/README.md": 'The database "orvel.trk"; tests/scripts/bridges/java*.do and pdf_*_test.cpp;\n'
                            "<Name>.certified.json; NAME.dlg and BASE/o/orvel1.key.\n"},
     [], 0),
    ("the top folder's README (the user's guide) is not read, and words of no file's extension are no names",
     {"README.md": "`gone.cpp`\n", "src/README.md": "e.g. r(198). and 1.5, the std.dev of x\n"},
     [], 0),
    ("every other folder's README is",
     {"fuzz/findings/README.md": "| dofile/gone.do | dofile |\n"},
     ["fuzz/findings/README.md:1: dofile/gone.do names no file"], 1),
]


def main():
    return run_cases(sys.argv[1], [(name, {**TREE, **readmes}, faults, code) for name, readmes, faults, code in CASES])


if __name__ == "__main__":
    sys.exit(main())
