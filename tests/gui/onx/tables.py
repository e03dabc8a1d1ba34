#!/usr/bin/env python3
# Writes the sessions of this folder that walk a table: keywin.gsc (every
# document window made the key window by a click in its pane, the main
# window by a key too, then the File menu's Save As, Save and Close and
# the keys Ctrl+S, Ctrl+W and Ctrl+P, each row twice), keyptr.gsc (the
# same keys on the window the pointer moved over, under a window manager
# whose focus follows it), keyframe.gsc (the same table as keywin.gsc,
# each window made key by a click on the title bar of its frame under a
# window manager), questions.gsc (each
# question the windows ask, each of its answers given by a real key or
# click: the window that asked is in front and takes the next key) and
# question_titles.gsc (each question's title bar clicked under a window
# manager, then the question answered by a key).
#   tests/gui/onx/tables.py    (then bless the sessions and read them)
import os

here = os.path.dirname(os.path.abspath(__file__))

def command(text):
    return ["xclick main/commandView", "xtype " + text, "xkey Return", "wait"]


# A dataset, the project the project manager shows, and the SEM builder's
# model (without it a diagram's canvas, Save and Save As are off).
DATA = (command("cd project") + command("run mkproj") + command("set obs 5") + command("generate x = _n")
        + command("run ../sem/sg_model.do"))


# A project file as another program writes it, over the project the
# pane shows (the question its Save asks then tells the project's Save).
PROJECT_OUTSIDE = ('outside replace p1.ovpr <project version="1" name="p1" collapsed="0">'
                   '<file name="a.do" path="a.do" relative="1"/></project>')

# The pane of the project shown alone, whose Save is the project's.
PROJECT_PANE = "DoEdit/project/outlineView"

# The document windows: kind, how a user opens one and the pane clicked.
WINDOWS = [
    ("Viewer", command("view ../viewer/plain.ovhlp"), "Viewer/winInfoView"),
    ("DoEdit", ["xclick main/commandView", "xkey Ctrl+N", "front DoEdit"], "DoEdit/textView"),
    ("DataEditor", command("edit"), "DataEditor/gridView"),
    ("Graph", command("gr7 x x"), "Graph/view"),
    ("VariablesManager", command("varmanage"), "VariablesManager/variableEditorView"),
    ("SEM", command("run ../sem/sg_box_diagram.do d1"), "SEM/canvas"),
    ("DoEdit", command("projmanager p1") + ["front DoEdit"], PROJECT_PANE),
]

# The main window's panes, clicked with a graph in front.
MAIN_PANES = ["main/commandView", "main/reviewView", "main/resultsScrollView"]


def save_check(pane):
    # Which window's Save acted: the title of the panel it shows, which is
    # then cancelled, or the question a project's Save asks when the file
    # changed outside.
    if pane == PROJECT_PANE:
        return [PROJECT_OUTSIDE, "answer user key Return"], ["alerts"]
    return [], ["show filePanel", "panel cancel"]


def act(action, by_bar):
    """The lines of one action: the menu item (its menu opened by a click on
    the bar, or by its mnemonic where a window may cover the bar without a
    window manager) or the keys."""
    if action.startswith("Ctrl+"):
        return ["xkey " + action]
    return ["xclick menu/fileMenu" if by_bar else "xkey Alt+F", "xclick menu/fileMenu/" + action]


# The windows whose Ctrl+P prints (an empty script has nothing to print,
# and its Ctrl+P is off). Each print's panel is answered with a PDF named
# for the window that was key: the session ends by listing each PDF's
# first lines, so a print that went to another window, or that did not
# happen (the next print takes its answer), shows there.
PRINTS = {"Viewer", "DataEditor", "Graph", "VariablesManager", "SEM", "main"}
printed = []


def print_row(kind):
    name = "%s%d.pdf" % (kind, len(printed) + 1)
    printed.append(name)
    return ["panel " + name, "xkey Ctrl+P", "wait"]


def print_list():
    # The first two lines of each PDF's first page, less the header's user
    # and date, which differ from machine to machine, and up to the first
    # that names a path (the scratch folder's, wrapped where its length
    # falls).
    return command("shell LC_ALL=C ls *.pdf | xargs -I@ sh -c \"echo @; pdftotext -l 1 @ - | grep -v -E -e ^User: -e [0-9]+:[0-9]+:[0-9]+ | grep . | sed -n '/\\//q;p' | head -n 2\" > printed.txt") + [
        "head printed.txt 4000"]


def window_rows(kind, opener, pane, reach, lead):
    """Rows for a document window: reach(pane) makes it the key window after
    lead made another one key."""
    out = ["# " + kind + " (" + pane + ")"] + opener + ["resize %s 420 300" % kind]
    for _ in range(2):
        for action in ["saveDocumentAs", "saveDocument", "Ctrl+S"]:
            if pane == PROJECT_PANE and action == "saveDocumentAs":
                # A project alone has no script to save under another
                # name: the item is off while its window is key.
                out += lead + reach(pane) + ["xkey Alt+F", "state menu/fileMenu/saveDocumentAs", "xkey Escape"]
                continue
            if kind == "Viewer":
                # A Viewer has nothing of its own to save: the items are
                # off while it is key, and Ctrl+S opens nothing there.
                if action == "Ctrl+S":
                    out += lead + reach(pane) + ["xkey Ctrl+S", "front"]
                else:
                    out += lead + reach(pane) + ["xkey Alt+F", "state menu/fileMenu/" + action, "xkey Escape"]
                continue
            before, after = save_check(pane)
            out += lead + reach(pane) + before + act(action, False) + after
        for action in ["performClose", "Ctrl+W"]:
            # A diagram with nothing to save closes without a word, with
            # its model or without.
            out += lead + reach(pane) + act(action, False) + ["state " + kind]
            out += opener + ["resize %s 420 300" % kind]
        if kind in PRINTS:
            out += lead + reach(pane) + print_row(kind)
    out += lead + reach(pane) + ["xkey Ctrl+W", "state " + kind]
    return out


GRAPH_LEAD = ["xclick Graph/view", "front Graph"]
# A panel over the main window gives it the keys back as it goes and
# leaves it in front, over the small graph: the Window menu brings the
# graph in front again before its view is clicked.
GRAPH_FRONT = ["xclick menu/windowMenu", "xclick menu/windowMenu/tabbedWindowAction"] + GRAPH_LEAD


def main_rows(reaches, lead=GRAPH_FRONT):
    """Rows for the main window with a graph in front: each way of reaching
    it, then the bar's items and the keys act on it, never on the graph."""
    out = ["# the main window, a graph in front"] + command("gr7 x x") + ["resize Graph 240 160"]
    for name, reach in reaches:
        for _ in range(2):
            for action in ["saveDocumentAs", "saveDocument", "Ctrl+S"]:
                out += lead + reach + act(action, True)
                out += ["show filePanel", "panel cancel"]
            # The main window's Close is off: the graph stays (the toolbar's Graph
            # button is on while one is open).
            out += lead + reach + act("performClose", True) + ["front", "xkey Escape", "state main/toolbar/Graph"]
            out += lead + reach + ["xkey Ctrl+W", "state main/toolbar/Graph"]
            # Ctrl+P prints the Results, not the graph.
            out += lead + reach + print_row("main")
    # The graph closed by its keys, reached as in each row.
    return out + [l for l in lead if not l.startswith("front")] + ["xkey Ctrl+W", "state Graph"]


def keywin():
    lines = ["#! wm",
             "# The key window, the one the bar's items and their keys act on, made by",
             "# a click in any pane of a window (read-only ones too) as by a key in it:",
             "# each row reaches a window from another key window, then chooses an item",
             "# of the File menu or presses its keys, twice; the panel's title says",
             "# whose Save acted, the window's state whether its Close did. Made by",
             "# tables.py."]
    lines += DATA
    # The main window: a click in each pane, and a key typed in the Command
    # pane after the bar was opened and left (the graph is still the key
    # window then).
    # Each way ends once the window manager and the X server have handed the
    # focus over (front WINDOW), as a user's next input comes after it.
    reaches = [(p, ["xclick " + p, "front main"]) for p in MAIN_PANES]
    reaches.append(("key", ["xclick menu/fileMenu", "xkey Escape", "front", "xkey End", "front"]))
    lines += main_rows(reaches)
    for kind, opener, pane in WINDOWS:
        lines += window_rows(kind, opener, pane, lambda p: ["xclick " + p, "front " + p.split("/")[0]],
                             ["xclick main/commandView", "front main"])
    return lines + print_list()


def keyptr():
    """Under a window manager whose focus follows the pointer, a key typed
    with the pointer over a window goes to that window: the keys act on it,
    as after a click, though nothing was clicked."""
    lines = ["#! wm-only",
             "# The keys Ctrl+S, Ctrl+W and Ctrl+P act on the window the pointer was",
             "# moved over, made key by the window manager without a click, after",
             "# another window was key: each row twice. Made by tables.py."]
    lines += DATA
    reach = lambda p: ["xmove " + p, "front " + p.split("/")[0]]
    lines += ["# the main window, a graph in front"] + command("gr7 x x") + ["resize Graph 240 160"]
    for _ in range(2):
        lines += GRAPH_FRONT + reach("main/commandView") + ["xkey Ctrl+S", "show filePanel", "panel cancel"]
        lines += GRAPH_FRONT + reach("main/commandView") + ["xkey Ctrl+W", "state main/toolbar/Graph"]
        lines += GRAPH_FRONT + reach("main/commandView") + print_row("main")
    lines += GRAPH_FRONT + ["xkey Ctrl+W", "state Graph"]
    lead = ["xclick main/commandView", "front main"]
    for kind, opener, pane in WINDOWS:
        lines += ["# " + kind + " (" + pane + ")"] + opener + ["resize %s 420 300" % kind]
        for _ in range(2):
            # (A Viewer has nothing of its own to save: Ctrl+S opens nothing.)
            before, after = save_check(pane) if kind != "Viewer" else ([], ["front"])
            lines += lead + reach(pane) + before + ["xkey Ctrl+S"] + after
            if kind in PRINTS:
                lines += lead + reach(pane) + print_row(kind)
            lines += lead + reach(pane) + ["xkey Ctrl+W", "state " + kind] + opener + ["resize %s 420 300" % kind]
        lines += lead + reach(pane) + ["xkey Ctrl+W", "state " + kind]
    return lines + print_list()


def keyframe():
    """Under a window manager, a click on a window's title bar (its frame,
    which the program never sees pressed) makes it the key window: the bar's
    items and their keys act on it, as after a click in one of its panes."""
    lines = ["#! wm-only",
             "# The key window made by a click on the title bar of its frame, after",
             "# another window was key: each window, then the File menu's Save As,",
             "# Save and Close and the keys Ctrl+S, Ctrl+W and Ctrl+P, each row twice;",
             "# the panel's title says whose Save acted, the window's state whether",
             "# its Close did. Made by tables.py."]
    printed.clear()
    lines += DATA
    # The window manager raises a window whose title bar is clicked: the
    # main window then hides the small graph, which the Window menu brings
    # in front again (the focus stays under the pointer) before its view is
    # clicked; a document window raised over the Command pane leaves some
    # of it showing to click.
    lines += main_rows([("title", ["xtitle main", "front main"])])
    for kind, opener, pane in WINDOWS:
        lines += window_rows(kind, opener, pane, lambda p: ["xtitle " + p.split("/")[0], "front " + p.split("/")[0]],
                             ["xclick main/commandView shown", "front main"])
    return lines + print_list()


# The questions: how a user comes to each (the window that asks made key
# first), and for each answer, the key or click that gives it and what
# shows that the window that asked (or, once it closed, the one left) is
# in front and takes the next key.
def doedit_question(answer, then):
    return (["xclick main/commandView", "front main", "xkey Ctrl+N", "front DoEdit", "xclick DoEdit/textView",
             "front DoEdit", "xtype abc"] + answer + ["xkey Ctrl+W"] + then)


def paste_question(answer, then):
    return (command("drop _all") + command("edit") + ["front DataEditor", "clip set name\\tage\\nann\\t31\\nbob\\t42\\n"] + answer + ["xkey Ctrl+V", "wait"] + then
            + ["xkey Ctrl+W", "state DataEditor"])


# The next key in the Data Editor moves its cursor (and then Ctrl+W closes
# it).
DE_NEXT_KEY = ["front DataEditor", "show DataEditor/location", "xkey Down", "show DataEditor/location"]

QUESTIONS = [
    ("the script editor's Save Changes question, Cancel: the editor keeps the keys",
     doedit_question(["answer user key Escape"], ["front DoEdit", "xtype z", "show DoEdit/textView", "alerts",
                                                  "answer user key Ctrl+D", "xkey Ctrl+W", "state DoEdit"])),
    ("the same, Don't Save: the editor closes, the main window has the keys",
     doedit_question(["answer user key Ctrl+D"], ["front main", "state DoEdit", "alerts"])),
    ("the same, Save (clicked): the script is saved and the editor closes",
     doedit_question(["panel q1.do", "answer user click Save"], ["front main", "state DoEdit", "head q1.do 3", "alerts"])),
    ("the Data Editor's paste question, Cancel and Variable Names: the Data Editor keeps the keys",
     paste_question(["answer user key Escape"], DE_NEXT_KEY + ["alerts"])
     + paste_question(["answer user key Return"], DE_NEXT_KEY + ["alerts"])),
    ("the same, Data (clicked): the Data Editor keeps the keys",
     paste_question(["answer user click Data"], DE_NEXT_KEY + ["alerts"])),
    ("the value-label manager opened from the Data Editor gives it the keys back",
     command("edit") + ["xclick DataEditor/gridView", "front DataEditor", "xkey Alt+W", "xclick menu/windowMenu/manageValueLabelAction",
      "front LabelDialog", "xclick LabelDialog/closeButton"] + DE_NEXT_KEY + ["xkey Ctrl+W", "state DataEditor"]),
]


def questions():
    lines = ["#! wm",
             "# Every question gives the keys back to the window that asked it: each",
             "# question, each answer given by a real key or click, then the window in",
             "# front and where the next key lands. Made by tables.py."]
    for what, rows in QUESTIONS:
        lines += ["# " + what] + rows
    return lines


# A script open in the editor, edited, that another program changes or
# removes before Ctrl+S saves it.
def disk_question(name, outside, answer, then):
    return (["outside replace %s display 1" % name] + command("doedit " + name)
            + ["front DoEdit", "xclick DoEdit/textView", "xkey Ctrl+End", "xtype display 3", "outside " + outside]
            + answer + ["xkey Ctrl+S"] + then + ["xkey Ctrl+W", "state DoEdit"])


DOEDIT_NEXT_KEY = ["front DoEdit", "xtype z", "show DoEdit/textView", "alerts"]

# A script open in the editor, edited, that another program changes; then
# Ctrl+S and the keys after it typed before the question that Ctrl+S asks
# can be seen (the server has queued them all for the editor before the
# program takes the first).
def typed_ahead(name, keys, answer, then):
    return (["outside replace %s display 1" % name] + command("doedit " + name)
            + ["front DoEdit", "xclick DoEdit/textView", "xkey Ctrl+End", "xtype display 3",
               "outside append %s display 2" % name, "answer user", "xkey Ctrl+S " + keys] + answer + then
            + ["answer user key Ctrl+D", "xkey Ctrl+W", "state DoEdit"])


QUESTIONS += [
    ("the script editor's question at a save over a file changed on disk, Escape: nothing is saved or reloaded, "
     "the editor keeps the keys",
     disk_question("esc1.do", "append esc1.do display 2", ["answer user key Escape"],
                   DOEDIT_NEXT_KEY + ["head esc1.do 100", "answer user key Ctrl+D"])),
    ("the script editor's question at a save over a file changed on disk, Escape typed ahead with Ctrl+S and z: "
     "Escape puts the save off, z reaches the editor",
     typed_ahead("ahead1.do", "Escape z", [], ["front DoEdit", "show DoEdit/textView", "alerts", "head ahead1.do 100"])),
    ("the same, Return typed ahead: it does not answer the question unseen and reaches the editor once the "
     "question is answered by a click",
     typed_ahead("ahead2.do", "Return", ["xclick \"alert/Keep My Text\""],
                 ["front DoEdit", "xtype z", "show DoEdit/textView", "alerts", "head ahead2.do 100"])),
]


TITLED = [
    ("the script editor's Save Changes question, Cancel",
     doedit_question(["answer user title Escape"], DOEDIT_NEXT_KEY + ["answer user key Ctrl+D", "xkey Ctrl+W", "state DoEdit"])),
    ("the Data Editor's paste question, Cancel",
     paste_question(["answer user title Escape"], DE_NEXT_KEY + ["alerts"])),
    ("the script editor's question at a save over a file changed on disk, Keep My Text",
     disk_question("t1.do", "append t1.do display 2", ["answer user title Return"], DOEDIT_NEXT_KEY + ["head t1.do 100", "answer user key Ctrl+D"])),
    ("the script editor's question at a save over a file changed on disk, Escape: nothing is saved or reloaded, "
     "and the next save asks again",
     disk_question("t3.do", "append t3.do display 2", ["answer user title Escape"],
                   DOEDIT_NEXT_KEY + ["head t3.do 100", "answer user title Return", "xkey Ctrl+S", "front DoEdit", "alerts",
                                      "head t3.do 100"])),
    ("the script editor's question at a save over a file removed from disk, Cancel",
     disk_question("t2.do", "remove t2.do", ["answer user title Escape"], DOEDIT_NEXT_KEY + ["head t2.do 100", "answer user key Ctrl+D"])),
]


def question_titles():
    lines = ["#! wm-only",
             "# Every question shows a title bar under a window manager: each",
             "# question's title bar clicked (it must be there to click), then the",
             "# question answered by a real key; the window that asked has the keys",
             "# again. Made by tables.py."]
    for what, rows in TITLED:
        lines += ["# " + what] + rows
    return lines


for name, make in [("keywin", keywin), ("keyptr", keyptr), ("keyframe", keyframe), ("questions", questions),
                   ("question_titles", question_titles)]:
    with open(os.path.join(here, name + ".gsc"), "w") as f:
        f.write("\n".join(make()) + "\n")
