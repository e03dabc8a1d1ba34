#!/usr/bin/env python3
# Every page a shipped help page names exists: its links ({help X},
# {helpb X}, {manhelp X ...}, the targets of {vieweralsosee}), the commands
# it suggests typing ({cmd:help X}, {cmd:. help X}) and the files it
# includes (INCLUDE help X). Each topic is looked up by the program itself,
# with `help X` in one session over the shipped ado-path, so that alias
# tables, redirects and return-code topics count as the program counts
# them; a topic it answers "not found" fails, named with the page that
# names it.
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from sealed_env import sealed_env  # noqa: E402

ORVEL = os.path.abspath(sys.argv[1])
BASE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "share", "ado", "base")
MARK = "@@topic "

LINKS = [
    re.compile(r"\{helpb?\s+([^{}:]+?)\s*(?::[^{}]*)?\}"),
    re.compile(r"\{manhelpi?\s+(\S+)\s+[^{}]*\}"),
    re.compile(r"\{vieweralsosee\s+\"[^\"]*\"\s+\"help\s+([^\"]+)\"\s*\}"),
    re.compile(r"\{cmd:\s*(?:\.\s+)?help\s+([^{}]+?)\s*\}"),
]
INCLUDE = re.compile(r"^INCLUDE help\s+\"?([^\"]+?)\"?\s*$")


def shipped_pages():
    for folder, _, files in os.walk(BASE):
        for f in sorted(files):
            if f.endswith((".ovhlp", ".hlp", ".ihlp")):
                yield os.path.join(folder, f)


def named(path):
    """(topic, included file or None) for each page the file names."""
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = INCLUDE.match(line.rstrip("\n"))
            if m:
                name = m.group(1)
                yield name, name if os.path.splitext(name)[1] else name + ".ihlp"
                continue
            for pattern in LINKS:
                for m in pattern.finditer(line):
                    yield m.group(1).strip(), None


def main():
    names = {}  # topic -> the pages that name it
    includes = {}  # file -> the pages that include it
    pages = list(shipped_pages())
    if not pages:
        print("FAIL: no help pages under " + BASE, file=sys.stderr)
        return 1
    files = {os.path.basename(p) for p in pages}
    for page in pages:
        shown = os.path.relpath(page, BASE)
        for topic, included in named(page):
            if included:
                includes.setdefault(included, []).append(shown)
            else:
                names.setdefault(topic, []).append(shown)

    failures = [f"{', '.join(by)} include {f}, which is not shipped"
                for f, by in sorted(includes.items()) if f not in files]

    with tempfile.TemporaryDirectory() as home:
        lines = []
        for topic in sorted(names):
            lines += [f'display "{MARK}{topic}"', f"help {topic}"]
        run = subprocess.run([ORVEL, "-q"], input="\n".join(lines) + "\n", capture_output=True, text=True,
                             cwd=home, env=sealed_env(home), timeout=300)
    answers = {}
    topic = None
    for line in run.stdout.splitlines():
        if line.startswith(MARK):
            topic = line[len(MARK):]
            answers[topic] = []
        elif topic is not None:
            answers[topic].append(line)
    for topic, by in sorted(names.items()):
        said = answers.get(topic)
        if said is None:
            failures.append(f"help {topic} (named by {', '.join(by)}) was not asked: the session ended early")
        elif any(re.match(r"help for .* not found$", l) for l in said):
            failures.append(f"{', '.join(by)} name{'s' if len(by) == 1 else ''} {topic}, and help {topic} is not found")
        elif not any(l.strip() for l in said if not l.startswith(".")):
            failures.append(f"help {topic} (named by {', '.join(by)}) shows nothing")

    for f in failures:
        print("FAIL: " + f, file=sys.stderr)
    if not names:
        print("FAIL: the shipped pages name no page at all: the walk found no links", file=sys.stderr)
        return 1
    print(f"{len(pages)} pages, {len(names)} topics named")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
