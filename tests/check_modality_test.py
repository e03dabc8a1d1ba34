#!/usr/bin/env python3
"""The modality check on small trees of its own: each case writes a source
file or two and says which faults the check must name (none: it must pass).

    check_modality_test.py scripts/check-modality
"""

import sys

from check_tree import run_cases

CASES = [
    # name, files, faults the output must hold (in any order), exit code
    ("a modality set through the kit, then the dialog run",
     {"src/gui/a/w.cpp": "kit_set_modality(sheet_, Qt::WindowModal);\nsheet_->open();\n"
                         "kit_set_modality(p.dialog, Qt::WindowModal);\nconst bool ok = p.dialog->exec();\n"},
     [], 0),
    ("direct modality calls, in code but not in comments or texts",
     {"src/gui/a/w.cpp": "// setModal(true) would do\nd->setWindowModality(Qt::NonModal);\n"
                         "box.setModal(false);\nw->setAttribute(Qt::WA_ShowModal, true);\n"
                         'say("setModal(");\n'},
     ["src/gui/a/w.cpp:2: setWindowModality outside src/gui/kit/kit_modal.cpp",
      "src/gui/a/w.cpp:3: setModal outside", "src/gui/a/w.cpp:4: WA_ShowModal outside"], 1),
    ("the kit's own file may set it",
     {"src/gui/kit/kit_modal.cpp": "w->setWindowModality(modality);\n"}, [], 0),
    ("a run before the kit made it modal, or of another window",
     {"src/gui/a/w.cpp": "d->exec();\nkit_set_modality(d, Qt::ApplicationModal);\n"
                         "kit_set_modality(e, Qt::WindowModal);\nf.open();\n"},
     ["src/gui/a/w.cpp:1: d->exec() runs a window modally", "src/gui/a/w.cpp:4: f.open() runs a window modally"], 1),
    ("a static panel of Qt's outside the exceptions",
     {"src/gui/a/w.cpp": "QString p = QFileDialog::getOpenFileName(this);\nQMessageBox::warning(this, t, m);\n"},
     ["src/gui/a/w.cpp:1: QFileDialog::getOpenFileName runs a modal panel outside the kit",
      "src/gui/a/w.cpp:2: QMessageBox::warning runs a modal panel outside the kit"], 1),
    ("an exception in a file that no longer makes its call",
     {"src/gui/dialog/dw_builtin.cpp": "r = chosen;\n"},
     ["src/gui/dialog/dw_builtin.cpp: the exception for r.open() matches nothing"], 1),
    ("an excepted call, and calls that run nothing modally",
     {"src/gui/dialog/dw_builtin.cpp": "r.open();\n",
      "src/gui/a/w.cpp": "OVImportDelimitedViewController::open();\nfile.open(QIODevice::ReadOnly);\n"},
     [], 0),
]


def main():
    return run_cases(sys.argv[1], CASES, ("src/gui",))


if __name__ == "__main__":
    sys.exit(main())
