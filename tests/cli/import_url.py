#!/usr/bin/env python3
# The importers read a file named by a URL as insheet, use and copy do: a
# web server on 127.0.0.1 (a port the system picks) serves a CSV file and
# a workbook; insheet, import delimited and import workbook read them, and
# a URL that names nothing is asked for and refused as use refuses it
# (r(601)), the data in memory kept. orvel runs sealed in a scratch folder.
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from sealed_env import sealed_env  # noqa: E402

ORVEL = os.path.abspath(sys.argv[1])
BOOK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "import", "book.xlsx")
failures = []


class Site(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        self.server.asked.append(self.path)
        super().do_GET()


def expect(output, lines, what):
    """Each line must appear in output, in this order."""
    pos = 0
    for line in lines:
        at = output.find(line, pos)
        if at < 0:
            failures.append(f"{what}: missing {line!r}")
            return
        pos = at + len(line)


def main():
    scratch = tempfile.mkdtemp(prefix="orvel-url-")
    try:
        web = os.path.join(scratch, "web")
        os.makedirs(web)
        with open(os.path.join(web, "aq.csv"), "w") as f:
            f.write("ozone,temp,month\n41,67,5\n36,72,5\n,62,6\n")
        shutil.copy(BOOK, os.path.join(web, "book.xlsx"))
        handler = lambda *a, **k: Site(*a, directory=web, **k)  # noqa: E731
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        server.asked = []
        port = server.server_address[1]
        site = f"http://127.0.0.1:{port}"
        threading.Thread(target=server.serve_forever, daemon=True).start()

        home = os.path.join(scratch, "home")
        os.makedirs(os.path.join(home, "tmp"))
        env = sealed_env(home, os.path.join(home, "tmp"), ORVELTMP=home, XDG_CONFIG_HOME=home,
                         XDG_DATA_HOME=home, XDG_CACHE_HOME=home, XDG_STATE_HOME=home)
        commands = [
            f"insheet using {site}/aq.csv, clear",
            "assert ozone[1] == 41 & temp[3] == 62 & ozone[3] == . & _N == 3",
            f"import delimited {site}/aq.csv, clear",
            "assert ozone[2] == 36 & month[3] == 6 & _N == 3",
            'display "delimited read"',
            f"import delimited using {site}/aq.csv, bindquote(strict) clear",
            "assert temp[2] == 72 & _N == 3",
            'display "delimited strict read"',
            f'import workbook "{site}/book.xlsx", sheet("Data") firstrow clear',
            "assert _N == 3 & count[2] == 40000 & label[3] == \"Zoë\"",
            'display "workbook read"',
            f"import delimited {site}/none.csv, clear",
            f"import workbook {site}/none.xlsx, clear",
            "assert _N == 3",
            'display "data kept"',
        ]
        run = subprocess.run([ORVEL, "-q", "-noup"], input="\n".join(commands) + "\n", capture_output=True,
                             text=True, env=env, cwd=scratch, timeout=120)
        out = run.stdout + run.stderr
        server.shutdown()
        expect(out, [
            "(3 vars, 3 obs)", "(3 vars, 3 obs)", "delimited read", "(3 vars, 3 obs)", "delimited strict read",
            "workbook read",
            f". import delimited {site}/none.csv, clear", f"file {site}/none.csv not found", "r(601);",
            f". import workbook {site}/none.xlsx, clear", f"file {site}/none.xlsx not found", "r(601);",
            "data kept",
        ], "session")
        if "r(9);" in out:
            failures.append("an assertion failed")
        for name in ("/aq.csv", "/book.xlsx", "/none.csv", "/none.xlsx"):
            if name not in server.asked:
                failures.append(f"{name} was never asked for")
        if failures:
            print(out, file=sys.stderr)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    for f in failures:
        print("FAIL: " + f, file=sys.stderr)
    print(f"{0 if failures else 1} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
