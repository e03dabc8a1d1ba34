#!/usr/bin/env python3
"""The texts check on small trees of its own: each case writes a source file
or two and the shipped tables, and says which faults the check must name
(none: it must pass).

    check_texts_test.py scripts/check-texts
"""

import sys

from check_tree import run_on_tree

TABLES = "share/ado/base/resource/"

CASES = [
    # name, files, faults the output must hold (in any order), exit code
    ("every key has its text",
     {"src/gui/w.cpp": 'auto t = localizedUIStringForCKey("PANE_TITLE_X");\n',
      TABLES + "ui_core.resource": "# The pane.\nPANE_TITLE_X = X\n"},
     [], 0),
    ("a key without a text is named with its place",
     {"src/gui/w.cpp": 'int a;\nauto t = localizedUIEXStringForCKey("MSGBOX_GONE");\n',
      TABLES + "ui_ex.resource": "# none\n"},
     ["src/gui/w.cpp:2: key MSGBOX_GONE has no text"], 1),
    ("a text in another table than its lookup reads",
     {"src/dialog/d.cpp": 'gui_msgbox(3, loc_ui_ex(0, "BTN_X"), nullptr);\n',
      TABLES + "ui_core.resource": "BTN_X = X\n", TABLES + "ui_ex.resource": ""},
     ["src/dialog/d.cpp:1: key BTN_X is read from the table ui_ex, which has no text for it"], 1),
    ("a one-word key a lookup takes, without a text and with one",
     {"src/gui/m.cpp": 'auto t = localizedMacMenuStringForCKey("TOOLS");\nauto u = localizedMacMenuStringForCKey("VIEW");\n'
                       'auto v = QStringLiteral("PLAIN");\n',
      TABLES + "menu.resource": "VIEW = View\n"},
     ["src/gui/m.cpp:1: key TOOLS has no text"], 1),
    ("an entry no code names",
     {"src/gui/w.cpp": 'f("TB_OPEN");\n', TABLES + "ui_core.resource": "TB_OPEN = Open\nTB_STALE = Old\n"},
     [TABLES + "ui_core.resource:2: TB_STALE is named by no code"], 1),
    ("keys in comments, names that are no texts and coded alert words",
     {"src/help/v.cpp": '// "KEY_IN_A_COMMENT" is not asked for\nsetenv("QT_QPA_PLATFORM", "x", 1);\n'
                        'alert("VIEWER_MSGBOX_NONE_FMT\\tBTN_OK");\n',
      TABLES + "ui_ex.resource": "VIEWER_MSGBOX_NONE_FMT = None: {0}\n"},
     ["src/help/v.cpp:3: key BTN_OK has no text"], 1),
    ("an engine text named outside the interface is used",
     {"src/core/c.cpp": 'loc_format("BATCH_DONE_FMT", x);\n', TABLES + "ui_ex.resource": "BATCH_DONE_FMT = Done {0}\n"},
     [], 0),
]


def run(check, files):
    return run_on_tree(check, files, (TABLES,))


def main():
    check = sys.argv[1]
    failed = 0
    for name, files, faults, code in CASES:
        rc, out = run(check, files)
        lines = [l for l in out.split("\n") if l]
        if rc != code or sorted(lines) != sorted(faults):
            failed += 1
            print(f"FAIL {name}: exit {rc} (want {code})\n  got:  {lines}\n  want: {faults}")
    print(f"{len(CASES) - failed} of {len(CASES)} cases as expected")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
