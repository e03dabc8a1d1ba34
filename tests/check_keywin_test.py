#!/usr/bin/env python3
"""The key-window check on small trees of its own: each case writes a source
file or two and says which faults the check must name (none: it must pass).

    check_keywin_test.py scripts/check-keywin
"""

import sys

from check_tree import run_cases

CASES = [
    # name, files, faults the output must hold (in any order), exit code
    ("windows raised and activated behind the service, in code but not in comments or texts",
     {"src/gui/a/w.cpp": "// w->raise() would do\nwin->raise();\nmain.activateWindow();\n"
                         "QApplication::setActiveWindow(d);\nwindow()->showNormal();\n"
                         "w->setWindowState(Qt::WindowNoState);\nsay(\"x->raise()\");\nraise();\n"
                         "dialog_->raise();\n"},
     ["src/gui/a/w.cpp:2: win->raise()", "src/gui/a/w.cpp:3: activateWindow", "src/gui/a/w.cpp:4: setActiveWindow",
      "src/gui/a/w.cpp:5: showNormal", "src/gui/a/w.cpp:6: setWindowState", "src/gui/a/w.cpp:8: raise()",
      "src/gui/a/w.cpp:9: dialog_->raise()"], 1),
    ("the service's asks, a child widget raised over its siblings, focus within a window",
     {"src/gui/a/w.cpp": "kit_bring_front(w);\nkit_raise(window());\nkit_give_keys(host_);\n"
                         "no_results_->raise();\nsplit_button_->raise();\ngrid->setFocus();\n"},
     [], 0),
    ("the kit itself may",
     {"src/gui/kit/kit_keywin.cpp": "w->raise();\nw->activateWindow();\n"}, [], 0),
    ("an excepted raise, and an exception whose file no longer makes it",
     {"src/gui/graphwindow/graph_overlay.cpp": "show();\nraise();\n"}, [], 0),
    ("an exception whose file no longer makes its call",
     {"src/gui/graphwindow/graph_overlay.cpp": "show();\n"},
     ["src/gui/graphwindow/graph_overlay.cpp: the exception for raise() is no longer needed"], 1),
]


def main():
    return run_cases(sys.argv[1], CASES, ("src/gui",))


if __name__ == "__main__":
    sys.exit(main())
