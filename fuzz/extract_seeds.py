#!/usr/bin/env python3
"""Seeds from the files the tests write inline: extract_seeds.py ROOT OUT.

The transcripts write package sites, databases, dialogs and project files
with their `putlines NAME "line" ...` helpers and with `file open ... write`,
`file write`, `file close`; the unit tests write menus, preference sets and
themes from C++ string literals; the update-site test writes its indexes and
contents lists from Python strings. Each file found is written to
OUT/<target>/ by its kind (its name's extension, or for a property list its
keys), under a name that says where it came from.
"""
import ast
import os
import re
import sys

root, out = sys.argv[1], sys.argv[2]
count = {}


def emit(target, source, data):
    if isinstance(data, str):
        data = data.encode("utf-8", "surrogateescape")
    if not data:
        return
    d = os.path.join(out, target)
    os.makedirs(d, exist_ok=True)
    n = count.get((target, source), 0) + 1
    count[(target, source)] = n
    with open(os.path.join(d, f"{source}-{n}"), "wb") as f:
        f.write(data)


THEME_WORDS = ("syntax", "Color</key>", "dofile")


def plist_target(text):
    return "theme" if any(w in text for w in THEME_WORDS) else "prefset"


def kind_of(name):
    """The target of a file written under this name, or None."""
    name = name.strip("\"'` ").lower()
    for ext, target in ((".dlg", "dlg"), (".idlg", "idlg"), (".pkg", "pkgfiles"), (".toc", "pkgfiles"),
                        (".trk", "pkgfiles"), (".mnu", "mnu"), (".ovpr", "project"), (".plist", "plist"),
                        (".upd", "update_site"), (".bdf", "bdf")):
        if name.endswith(ext):
            return target
    if name.endswith("contents"):
        return "update_site"
    return None


def rel(path):
    return os.path.relpath(path, os.path.join(root, "tests")).replace("/", "_")


# ---- do-files -------------------------------------------------------------

WORD = re.compile(r'`"(.*?)"\'|"([^"]*)"|(\S+)')


def do_words(text):
    return [m.group(1) if m.group(1) is not None else m.group(2) if m.group(2) is not None else m.group(3)
            for m in WORD.finditer(text)]


def file_write_items(rest):
    """The text of a file write's items: strings, _n, _tab, _char(n)."""
    text = ""
    for m in re.finditer(r'`"(.*?)"\'|"([^"]*)"|_n(?:ewline)?\b|_tab\b|_char\((\d+)\)|_skip\((\d+)\)|\S+', rest):
        tok = m.group(0)
        if m.group(1) is not None:
            text += m.group(1)
        elif m.group(2) is not None:
            text += m.group(2)
        elif m.group(3):
            text += chr(int(m.group(3)))
        elif m.group(4):
            text += " " * int(m.group(4))
        elif tok.startswith("_n"):
            text += "\n"
        elif tok == "_tab":
            text += "\t"
    return text


def do_files(path):
    """(name, text) of every file the do-file writes with putlines or file write."""
    files = []
    handles = {}
    with open(path, encoding="utf-8", errors="surrogateescape") as f:
        lines = f.read().splitlines()
    for line in lines:
        s = re.sub(r"^\s*((quietly|capture|noisily)\s+)*", "", line)
        if s.startswith("putlines "):
            words = do_words(s[len("putlines "):])
            if words:
                files.append((words[0], "".join(w + "\n" for w in words[1:])))
            continue
        m = re.match(r"file\s+open\s+(\w+)\s+using\s+(.+?),\s*(.*)$", s)
        if m and re.search(r"\bw(r(i(te?)?)?)?\b", m.group(3)):
            handles[m.group(1)] = [m.group(2), ""]
            continue
        m = re.match(r"file\s+write\s+(\w+)\s+(.*)$", s)
        if m and m.group(1) in handles:
            handles[m.group(1)][1] += file_write_items(m.group(2))
            continue
        m = re.match(r"file\s+close\s+(\w+)", s)
        if m and m.group(1) in handles:
            files.append(tuple(handles.pop(m.group(1))))
    return files


for dirpath, _, names in os.walk(os.path.join(root, "tests")):
    for n in sorted(names):
        if not n.endswith(".do"):
            continue
        path = os.path.join(dirpath, n)
        files = do_files(path)
        idlgs = {}
        for name, text in files:
            if kind_of(name) == "idlg":
                idlgs[os.path.splitext(os.path.basename(name.strip("\"'`")))[0].lower()] = text
        for name, text in files:
            k = kind_of(name)
            if k == "dlg":
                # The target's include is fz.idlg: a dialog that includes
                # one the same do-file writes gets it after the NUL.
                inc = re.search(r"^\s*INCLUDE\s+(\S+)", text, re.M | re.I)
                if inc and inc.group(1).lower() in idlgs:
                    body = re.sub(r"^(\s*INCLUDE\s+)\S+", r"\1fz", text, count=1, flags=re.M | re.I)
                    emit("dlg", rel(path), body + "\0" + idlgs[inc.group(1).lower()])
                else:
                    emit("dlg", rel(path), text)
            elif k == "idlg":
                emit("dlg", rel(path), "INCLUDE fz\n\0" + text)
            elif k == "plist":
                emit(plist_target(text), rel(path), text)
            elif k:
                emit(k, rel(path), text)

# ---- C++ tests --------------------------------------------------------------

LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "0": "\0", "\\": "\\", '"': '"', "'": "'", "a": "\a", "b": "\b",
           "f": "\f", "v": "\v"}


def unescape(s):
    def one(m):
        e = m.group(1)
        if e[0] == "x":
            return chr(int(e[1:], 16))
        if e[0] in "01234567" and len(e) > 1:
            return chr(int(e, 8))
        return ESCAPES.get(e, e)
    return re.sub(r"\\(x[0-9a-fA-F]{1,2}|[0-7]{1,3}|.)", one, s)


def literal_groups(text):
    """Runs of adjacent string literals (only blanks between them), decoded."""
    groups = []
    pos = 0
    for m in LITERAL.finditer(text):
        part = unescape(m.group(1))
        if groups and text[pos:m.start()].strip() == "" and groups[-1][1] == pos:
            groups[-1] = (groups[-1][0] + part, m.end())
        else:
            groups.append((part, m.end()))
        pos = m.end()
    return [g for g, _ in groups]


PLIST_HEAD = '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n'
for dirpath, _, names in os.walk(os.path.join(root, "tests", "unit")):
    for n in sorted(names):
        if not n.endswith(".cpp"):
            continue
        path = os.path.join(dirpath, n)
        with open(path, encoding="utf-8", errors="surrogateescape") as f:
            groups = literal_groups(f.read())
        for prev, g in zip([""] + groups, groups):
            # A file's name, then its body of several lines (a project: its
            # element).
            k = kind_of(prev) if "\n" not in prev and len(prev) < 200 else None
            if k in ("mnu", "dlg", "pkgfiles") and "\n" in g or k == "project" and "<project" in g:
                emit(k, rel(path), g)
            elif "</key>" in g and re.search(r"<(string|integer|real|true/|false/|dict|array|data|date)>", g):
                text = g if "<plist" in g else PLIST_HEAD + g + "</dict>\n</plist>\n"
                emit(plist_target(text), rel(path), text)

# ---- the update-site test ---------------------------------------------------

py = os.path.join(root, "tests", "update_site_test.py")
if os.path.exists(py):
    with open(py, encoding="utf-8") as f:
        tree = ast.parse(f.read())
    for node in ast.walk(tree):
        if not isinstance(node, ast.Call):
            continue
        texts = [a.value for a in node.args[1:] if isinstance(a, ast.Constant) and isinstance(a.value, str)]
        texts += [k.value.value for k in node.keywords
                  if k.arg == "contents" and isinstance(k.value, ast.Constant) and isinstance(k.value.value, str)]
        for t in texts:
            if re.match(r"^(\d{4} |OFF|\d{1,2} \w{3} \d{4} )", t):
                emit("update_site", "update_site_test.py", t)

print(" ".join(f"{t}:{sum(n for (tt, _), n in count.items() if tt == t)}" for t in sorted({t for t, _ in count})))
