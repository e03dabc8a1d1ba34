#!/usr/bin/env python3
# A loop typed at the console or read from a do-file runs its body as its
# lines would run written out, pass after pass, at the loop's level: a
# seeded generator makes a few thousand loops of the statements whose
# state a body leaves to its next pass and to the lines after the loop
# (version and version ...:, the Trelm version setter, set seed, set rng,
# random numbers, fits, set obs, scalars, tempnames, macros, generate and
# replace, a nested loop, continue and continue, break, failed commands),
# and runs each as a loop and as its lines written out, half of them
# typed and half in do-files. Every pass shows its values in %21x with the
# return codes; the two runs must show the same lines. A second set of
# loops holds only the lines a loop may run in one piece (locals and
# scalar lines that read them), whose values are shown once the loop ends;
# most of their passes must have run in one piece.
import os
import random
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from sealed_env import sealed_env  # noqa: E402

ORVEL = os.path.abspath(sys.argv[1])
SEED = 20261231
CASES = 1200
KEPT_CASES = 600
VERSIONS = ["7", "8", "9.2", "10", "12", "13", "14", "14.2"]
SHOW = ' c(version) " " c(userversion) " " %21x runiform()'


def tag(j):
    """The start of a statement's line of output: the pass and the statement."""
    return f'display "@`k\' {j} "'


class Case:
    def __init__(self, rng, n):
        self.n = n
        self.q = f"q{n}_"
        self.kind = rng.choice(["forvalues", "foreach", "while"])
        self.passes = rng.randint(1, 4)
        self.seed = rng.randrange(2**31)
        self.typed = n % 2 == 1
        self.statements = [self.statement(rng, j) for j in range(rng.randint(2, 8))]
        self.guard_controls()

    def statement(self, rng, j):
        """(lines, control): control is None or (word, test of the pass)."""
        q, v = self.q, rng.choice(VERSIONS)
        kind = rng.choice(["version", "version", "show", "under", "seed", "obs", "fit", "scalar", "temp",
                           "macro", "gen", "trelm", "rng", "bad", "nested", "control", "control"])
        if kind == "version":
            return [f"version {v}"], ("version", v)
        if kind == "show":
            return [tag(j) + SHOW], None
        if kind == "under":
            # Below 3.20 runiform() draws from the oldest generator; the
            # statements of older versions than 7 are not all of today's.
            return [f"version {rng.choice(VERSIONS + ['3.1', '5'])}: " + tag(j) + SHOW], None
        if kind == "seed":
            return [f"set seed {rng.randrange(2**31)}"], None
        if kind == "obs":
            return [f"capture set obs {rng.randint(4, 12)}", tag(j) + ' _rc " " _N'], None
        if kind == "fit":
            return ["capture quietly _regress y x if runiform() < .8",
                    f'capture noisily {tag(j)} _rc " " %21x _b[x] " " e(N)'], None
        if kind == "scalar":
            return [f"scalar {q}s = {q}s * .5 + runiform()", tag(j) + f" %21x {q}s"], None
        if kind == "temp":
            return [f"tempname {q}t{j}", f"scalar `{q}t{j}' = runiform() + `k'", tag(j) + f" %21x `{q}t{j}'"], None
        if kind == "macro":
            return [f"local {q}m = `{q}m' + `k' * 2 + runiform()", f"local {q}c = `{q}c' + 1",
                    tag(j) + f' "`{q}m\' `{q}c\'"'], None
        if kind == "gen":
            return [f"capture generate double {q}g = runiform()", f"quietly replace {q}g = {q}g + runiform() in 1",
                    tag(j) + f' _rc " " %21x {q}g[1]'], None
        if kind == "trelm":
            return [f"trelm: orvelsetversion({round(float(v) * 100)})"], ("version", v)
        if kind == "rng":
            return [f"set rng {rng.choice(['default', 'kiss32', 'mt64'])}"], None
        if kind == "bad":
            return [f"capture version {rng.choice(['99', '15', 'x', '8 9', '9.123'])}", tag(j) + " _rc"], None
        if kind == "nested":
            return [f"forvalues {q}i = 1/2 {{", f'display "@`k\' {j} `{q}i\' "' + SHOW, f"version {v}", "}"], \
                ("version", v)
        word = rng.choice(["continue", "continue", "continue, break"])
        at = rng.randint(1, 4)
        test, holds = rng.choice([(f"`k' == {at}", lambda k: k == at), (f"`k' >= {at}", lambda k: k >= at),
                                  ("mod(`k', 2) == 0", lambda k: k % 2 == 0)])
        return [f"if {test} {word}"], (word, holds)

    def passes_run(self):
        """The statements each pass runs, as (pass, index) in order, and the
        version in force before each."""
        version = "14.2"
        for k in range(1, self.passes + 1):
            for i, (_, control) in enumerate(self.statements):
                yield k, i, version
                if control and control[0] == "version":
                    version = control[1]
                elif control and control[1](k):
                    if control[0] != "continue":
                        return
                    break

    def guard_controls(self):
        """A one-line if reads as the old if below version 8 (which wants a
        brace): a control line that may run there names its version."""
        old = {i for _, i, version in self.passes_run() if float(version) < 8}
        for i in old:
            lines, control = self.statements[i]
            if control and control[0] != "version":
                self.statements[i] = (["version 14.2: " + lines[0]], control)

    def header(self):
        # version and set rng at the level itself: a program puts them back.
        return ["version 14.2", "set rng default", f"ll_start {self.seed} {self.q}"]

    def footer(self):
        return ['display "@end "' + SHOW]

    def body(self):
        return [line for lines, _ in self.statements for line in lines]

    def as_loop(self):
        p = self.passes
        if self.kind == "forvalues":
            return [f"forvalues k = 1/{p} {{"] + self.body() + ["}"]
        if self.kind == "foreach":
            return [f"foreach k in {' '.join(str(k) for k in range(1, p + 1))} {{"] + self.body() + ["}"]
        return ["local k = 0", f"while `k' < {p} {{", "local ++k"] + self.body() + ["}"]

    def written_out(self):
        out = ["local k = 0"] if self.kind == "while" else []
        for k, i, _ in self.passes_run():
            if i == 0:
                out.append("local ++k" if self.kind == "while" else f"local k = {k}")
            lines, control = self.statements[i]
            if not control or control[0] == "version":
                out.extend(lines)
        return out

    def lines(self, form):
        """The case's lines as a loop or written out; the names of its macros
        and scalars differ between the two, whose typed locals would meet."""
        text = self.header() + (self.as_loop() if form == "loop" else self.written_out()) + self.footer()
        own = self.q[:-1] + ("L" if form == "loop" else "W") + "_"
        return [line.replace(self.q, own) for line in text]


class KeptCase:
    """A loop whose body is lines a loop may run in one piece, its passes
    without their frames: assignments and copies of locals, local ++ and
    --, and scalar lines that read the locals, whose macros give another
    number every pass (and in turn negative numbers, fractions, numbers
    past 15 digits and missing values, which those passes leave to the
    lines' frames), now and then a line of another kind between them. Its
    locals and scalars are shown once the loop ends."""

    LOCALS = ["a", "b", "c"]
    SCALARS = ["s", "t"]

    def __init__(self, rng, n):
        self.n = n
        self.q = f"q{n}_"
        self.kind = rng.choice(["forvalues", "while", "while"])
        self.passes = rng.randint(1, 40)
        self.typed = n % 2 == 1
        self.body = [self.statement(rng) for _ in range(rng.randint(1, 6))]

    def statement(self, rng):
        q = self.q

        def ref():
            return rng.choice(["`k'"] + [f"`{q}{x}'" for x in self.LOCALS])

        x = q + rng.choice(self.LOCALS)
        sc = q + rng.choice(self.SCALARS)
        other = q + rng.choice(self.SCALARS)
        k, m = rng.randint(1, 9), rng.randint(2, 9)
        op = rng.choice(["+", "-", "*", "+", "*"])
        lines = {
            "num": lambda: f"local {x} = {ref()} {op} {k}",
            "refs": lambda: f"local {x} = {ref()} {op} {ref()}",
            "fn": lambda: f"local {x} = mod({ref()}, {m}) + {k}",
            "step": lambda: f"local {rng.choice(['++', '--'])}{x}",
            "copy": lambda: f"local {x} {ref()}",
            "sum": lambda: f"scalar {sc} = {sc} + {ref()}",
            "half": lambda: f"scalar {sc} = {sc} / 2 + {ref()} * {k}",
            "mixed": lambda: f"scalar {sc} = {ref()} - {other} / {m}",
            "max": lambda: f"scalar {sc} = max({sc}, {ref()}) + 1",
            "grow": lambda: f"local {x} = {ref()} * {rng.choice([1000, 99999, 123457])}",
            # Lines those passes leave to the frames, or whose numbers they do.
            "odd": lambda: rng.choice([f"local {x} = {ref()} / {m}", f"local {x} = {ref()} / 0",
                                       f"local {x} = {k} - {ref()} * 2", f"if `k' == {k} local {x} = -{m}",
                                       f"local {x} = {ref()} {op} {k}.5", f"scalar {sc} = {sc} * .5 + {ref()}"]),
        }
        kind = rng.choice(["num", "num", "refs", "fn", "step", "copy", "sum", "sum", "half", "mixed", "max",
                           "grow", "odd"])
        return lines[kind]()

    def lines(self, form):
        q = self.q
        start = ["version 14.2", "scalar drop _all", f"scalar {q}s = 0", f"scalar {q}t = 1",
                 f"local {q}a = 0", f"local {q}b = 1", f"local {q}c = 2"]
        p = self.passes
        if form == "loop":
            if self.kind == "forvalues":
                text = [f"forvalues k = 1/{p} {{"] + self.body + ["}"]
            else:
                text = ["local k = 0", f"while `k' < {p} {{", "local ++k"] + self.body + ["}"]
        else:
            text = ["local k = 0"] if self.kind == "while" else []
            for k in range(1, p + 1):
                text.append("local ++k" if self.kind == "while" else f"local k = {k}")
                text.extend(self.body)
        shown = " ".join(f"`{q}{x}'" for x in self.LOCALS)
        end = [f'display "@end " %21x {q}s " " %21x {q}t " {shown}"']
        own = q[:-1] + ("L" if form == "loop" else "W") + "_"
        return [line.replace(q, own) for line in start + text + end]


# What each run starts from: no data but x and y, no scalar but the case's
# running one, both generators seeded.
START = """program define ll_start
    args seed q
    drop _all
    scalar drop _all
    version 3.1: set seed `seed'
    version 13, user: set seed `seed'
    set seed `seed'
    quietly set obs 8
    quietly generate x = _n
    quietly generate y = x + rnormal()
    scalar `q's = 0
end"""


def session(cases, folder):
    """The lines typed into one session: each case's two forms, each after a
    marker, typed or through a do-file."""
    typed = START.splitlines() + ["_spctest kept"]
    for c in cases:
        for form in ("loop", "lines"):
            typed.append(f'display "@@ {c.n} {form}"')
            text = c.lines(form)
            if c.typed:
                typed.extend(text)
            else:
                name = f"c{c.n}_{form}.do"
                with open(os.path.join(folder, name), "w") as f:
                    f.write("\n".join(text) + "\n")
                typed.append(f"do {name}")
    typed.append("_spctest kept")
    typed.append('display "@@ done " r(whole)')
    return "\n".join(typed) + "\n"


def shown(output):
    """Each marker's tagged lines and return codes, by case and form."""
    runs, key = {}, None
    for line in output.splitlines():
        if line.startswith("@@ "):
            key = tuple(line[3:].split())
            runs[key] = []
        elif key and (line.startswith("@") or re.fullmatch(r"r\(\d+\);", line)):
            runs[key].append(line)
    return runs


def main():
    rng = random.Random(SEED)
    cases = [Case(rng, n) for n in range(CASES)]
    kept_rng = random.Random(SEED + 1)
    cases += [KeptCase(kept_rng, n) for n in range(CASES, CASES + KEPT_CASES)]
    failures = 0
    with tempfile.TemporaryDirectory() as home:
        folder = os.path.join(home, "work")
        os.makedirs(folder)
        data = session(cases, folder)
        result = subprocess.run([ORVEL, "-q"], input=data.encode(), capture_output=True, cwd=folder,
                                env=sealed_env(home), timeout=600)
        output = result.stdout.decode("utf-8", "replace")
    runs = shown(output)
    done = [key for key in runs if key[0] == "done"]
    if not done:
        print("the session did not reach its end:\n" + output[-3000:], file=sys.stderr)
        return 1
    compared = 0
    for c in cases:
        loop, lines = runs.get((str(c.n), "loop")), runs.get((str(c.n), "lines"))
        if loop is None or lines is None or not loop or not loop[-1].startswith("@end"):
            print(f"case {c.n}: no output of its own:\n{loop}\n{lines}", file=sys.stderr)
            failures += 1
            continue
        if loop != lines:
            failures += 1
            if failures <= 5:
                where = next(i for i in range(max(len(loop), len(lines)))
                             if i >= len(loop) or i >= len(lines) or loop[i] != lines[i])
                print(f"case {c.n} ({'typed' if c.typed else 'do-file'}), first difference at line {where + 1}:\n"
                      + "\n".join(c.lines("loop")) + "\n--- as a loop:\n" + "\n".join(loop)
                      + "\n--- written out:\n" + "\n".join(lines) + "\n", file=sys.stderr)
        compared += len(loop)
    # The kept cases' loops run most of their passes in one piece (the
    # session's count of such passes): else they test only the frames.
    whole = int(done[0][1]) if len(done[0]) > 1 and done[0][1].isdigit() else 0
    if whole < 3500:
        print(f"only {whole} passes ran in one piece", file=sys.stderr)
        failures += 1
    print(f"{len(cases)} loops, {compared} lines compared, {whole} passes in one piece, {failures} differ")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
